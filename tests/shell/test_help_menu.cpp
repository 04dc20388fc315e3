// Help > User's Manual and Help > Technical Manual: each opens its PDF, found beside the program
// (as in this build tree), with the desktop's viewer; without a viewer a note tells where it is.
#include <QFile>
#include <QtTest>

#include "desktop_opener.h"
#include "engine_run.h"
#include "main_form.h"
#include "menu_commands.h"

using korva::TMainForm;

class HelpMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void opensEachManual_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::newRow("user's") << "&User's Manual" << "Korva 2017 Users Manual.pdf";
    QTest::newRow("technical") << "&Technical Manual" << "Korva 2017 Technical Manual.pdf";
  }
  void opensEachManual() {
    QFETCH(QString, entry);
    QFETCH(QString, file);
    TMainForm f;
    QStringList opened, messages;
    f.information = [&](const QString& t) { messages << t; };
    f.openDocument = [&](const QString& doc) {
      opened << doc;
      return true;
    };
    QAction* a = korva::testing_shell::MenuCommand(f, "&Help", entry);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(messages, QStringList());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(QFileInfo(opened[0]).fileName(), file);
    QFile pdf(opened[0]);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");

    // No viewer: one note that names the file.
    f.openDocument = [](const QString&) { return false; };
    a->trigger();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(opened[0]));
    QVERIFY(messages[0].contains("No program to show PDF documents was found."));
  }

  // The manual is there, but the desktop has no program for PDF documents: the desktop's
  // opener says so only after it has started, and a message then names the file and what to
  // install (nothing happened, and nothing was said). With a viewer, no message.
  void noViewerSaysWhatToInstall() {
    TMainForm f;
    QStringList messages;
    f.information = [&](const QString& t) { messages << t; };
    QAction* a = korva::testing_shell::MenuCommand(f, "&Help", "&User's Manual");
    QVERIFY(a);
    {
      korva::testing_shell::TDesktopOpener none(3);
      a->trigger();
      QTRY_COMPARE(messages.size(), 1);
      QCOMPARE(none.Opened().size(), 1);
      QVERIFY2(messages[0].startsWith(none.Opened()[0]), qPrintable(messages[0]));
      QVERIFY2(messages[0].contains("Install a PDF viewer"), qPrintable(messages[0]));
    }
    korva::testing_shell::TDesktopOpener viewer(0);
    a->trigger();
    QTRY_COMPARE(viewer.Opened().size(), 1);
    QTest::qWait(300);
    QCOMPARE(messages.size(), 1);
  }

  void documentNotInstalled() { QVERIFY(korva::DocumentPath("No Such Manual.pdf").empty()); }
};

QTEST_MAIN(HelpMenuTest)
#include "test_help_menu.moc"
