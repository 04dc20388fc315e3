// A desktop opener ("xdg-open") of the test's own, first on PATH while it lives, for the
// program's commands that open a document with the desktop's application.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace korva::testing_shell {

class TDesktopOpener {
 public:
  // The opener notes the file it is given and ends with `exitCode`: 0 when the desktop has
  // an application for the file, 3 when it finds none (as xdg-open says "no method available").
  explicit TDesktopOpener(int exitCode) : path_(qgetenv("PATH")) {
    QFile script(dir_.filePath("xdg-open"));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\nexit " + QByteArray::number(exitCode) + "\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir_.path()) + ":" + path_);
  }
  ~TDesktopOpener() { qputenv("PATH", path_); }
  TDesktopOpener(const TDesktopOpener&) = delete;
  TDesktopOpener& operator=(const TDesktopOpener&) = delete;

  // The files given to the opener so far.
  QStringList Opened() const {
    QFile f(dir_.filePath("opened"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

 private:
  QTemporaryDir dir_;
  QByteArray path_;
};

}  // namespace korva::testing_shell
