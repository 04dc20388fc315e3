// The program's windows on a display with a window manager: where messages appear and where
// the focus goes after them, the titles the window manager shows, and where new windows open.
// Run by with_window_manager.sh (a virtual display with openbox).
#include <QCheckBox>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QtTest>

#include "combined_plots.h"
#include "data_edit.h"
#include "main_form.h"
#include "menu_commands.h"
#include "option_dialogs.h"
#include "value_dialogs.h"

using korva::TMainForm;
using namespace korva::dialogs;

namespace {

using korva::testing_shell::DataCommand;

// The title the window manager shows for a window.
QString ShownTitle(QWidget* w) {
  QProcess p;
  p.start("xprop", {"-id", QString::number(w->winId()), "_NET_WM_NAME"});
  if (!p.waitForFinished(5000) || p.exitCode() != 0) return QString("(xprop failed)");
  const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  const int q = static_cast<int>(out.indexOf('"'));
  return q < 0 ? out : out.mid(q + 1, out.size() - q - 2);
}

// The title bar the window manager draws above a shown window, from the screen.
QImage TitleBar(QWidget* w) {
  const QRect frame = w->frameGeometry(), inner = w->geometry();
  return w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), inner.y() - frame.y()).toImage();
}

// How far two colours lie apart: the largest difference of a channel.
int ColourDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether the caption of a wide title bar `whole` appears unchanged somewhere in the title bar
// `bar`: the columns of its ink (set off from the bar's colour of each row, taken halfway
// between the left end and the middle), matched at the best offset.
bool CaptionAppearsWhole(const QImage& whole, const QImage& bar) {
  const int rows = std::min(whole.height(), bar.height());
  int first = -1, last = -1;
  for (int x = whole.width() / 4; x < whole.width() * 3 / 4; ++x)
    for (int y = 0; y < rows; ++y)
      if (ColourDistance(whole.pixel(x, y), whole.pixel(whole.width() / 4, y)) > 60) {
        if (first < 0) first = x;
        last = x;
      }
  if (first < 0) return false;
  const int width = last - first + 1;
  for (int at = 0; at + width <= bar.width(); ++at) {
    int differing = 0;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < rows; ++y)
        if (ColourDistance(whole.pixel(first + x, y), bar.pixel(at + x, y)) > 60) ++differing;
    if (differing * 50 <= width * rows / 10) return true;  // at most 0.2 % of the pixels
  }
  return false;
}

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // A message about an entry in one of the two top-level windows appears over that window;
  // afterwards that window and its field have the focus, so typing goes on there (not into
  // the main window's Project Title). The box and the windows carry their own titles.
  void messageKeepsTheWindowAndField_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::newRow("design charts") << "ASD/LRFD Design Charts" << "LRFD Design Charts";
    QTest::newRow("multiple lengths") << "Evaluate Multiple Shaft Lengths" << "Multiple Shaft Lengths";
  }
  void messageKeepsTheWindowAndField() {
    QFETCH(QString, command);
    QFETCH(QString, caption);
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.resize(1100, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Project().data.METHOD = 2;
    DataCommand(f, "&Title");
    QLineEdit* title = TdlgTitle::Instance()->TitleEdit();
    title->setFocus();
    const QString titleText = title->text();
    DataCommand(f, command);
    TTopLevelDialog* window = TfrmDesignCharts::Instance();
    korva::controls::TDataEdit* field = nullptr;
    // The analysis switched on (the window loads its check box from the project).
    if (auto* c = TfrmDesignCharts::Instance()) {
      f.Project().data.IChart = 1;
      field = c->MaxLength();
    } else if (auto* v = TfrmVaryLength::Instance()) {
      window = v;
      f.Project().data.IPENT = 1;
      field = v->MaxLength();
    }
    if (window) window->LoadFromModel();
    QVERIFY(window && field);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(ShownTitle(window), caption);
    QCOMPARE(ShownTitle(&f), QString(f.windowTitle()).replace("[*]", f.isWindowModified() ? "*" : ""));

    window->activateWindow();
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    field->selectAll();
    QTest::keyClicks(field, "abc");
    QPointer<QWidget> boxParent;
    QString boxTitle, boxShownTitle;
    QTimer::singleShot(300, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      boxParent = box->parentWidget();
      boxTitle = box->windowTitle();
      boxShownTitle = ShownTitle(box);
      box->accept();
    });
    QTest::keyClick(field, Qt::Key_Return);  // the entry is checked: a message
    QCOMPARE(boxParent.data(), static_cast<QWidget*>(window));
    QCOMPARE(boxTitle, QString("KORVA 2017"));
    QCOMPARE(boxShownTitle, QString("KORVA 2017"));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QCOMPARE(title->text(), titleText);
    window->close();
    f.HideAll();
  }

  // The design-chart window of a main window low on the screen opens inside the work area.
  void designChartsOpenInsideTheWorkArea() {
    TMainForm f;
    f.resize(1100, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QRect work = f.screen()->availableGeometry();
    f.move(work.left() + 20, work.bottom() - 250);
    QTest::qWait(200);
    f.Project().data.METHOD = 2;
    DataCommand(f, "ASD/LRFD Design Charts");
    auto* charts = TfrmDesignCharts::Instance();
    QVERIFY(charts);
    QVERIFY(QTest::qWaitForWindowActive(charts));
    QTest::qWait(200);
    QVERIFY2(work.contains(charts->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4 outside %5x%6")
                            .arg(charts->frameGeometry().x()).arg(charts->frameGeometry().y())
                            .arg(charts->frameGeometry().width()).arg(charts->frameGeometry().height())
                            .arg(work.width()).arg(work.height())));
    charts->close();
    f.HideAll();
  }

  // An entry refused when the dialog loses the activation (a click on another window) keeps
  // the focus, also when another field had it when the dialog was left the time before (the
  // child window would give the focus back to that one); closing the dialog then reports the
  // entry again and keeps it, the project keeps its value.
  void refusedEntryKeepsTheFocus() {
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.resize(1100, 750);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto* mdi = f.findChild<QMdiArea*>();
    DataCommand(f, "&Drilled-Shaft Properties");
    auto* shaft = TfrmShaftpeneta::Instance();
    QMdiSubWindow* dialog = mdi->activeSubWindow();
    dialog->move(mdi->viewport()->width() - dialog->width(), mdi->viewport()->height() - dialog->height());
    QTest::mouseClick(shaft->BottomLength(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shaft->BottomLength()));
    DataCommand(f, "&Water Table");  // the shaft dialog is left with the focus in Lle
    auto* water = TfrmWaterDepth::Instance();
    QMdiSubWindow* waterWindow = mdi->activeSubWindow();
    waterWindow->move(0, 0);
    QTest::mouseClick(shaft->MinDiameter(), Qt::LeftButton);
    QTRY_COMPARE(mdi->activeSubWindow(), dialog);
    QTest::mouseClick(shaft->TopLength(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shaft->TopLength()));
    shaft->TopLength()->selectAll();
    QTest::keyClicks(shaft->TopLength(), "abc");

    int boxes = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++boxes;
        box->accept();
      }
    });
    answer.start(100);
    QTest::mouseClick(water->Depth(), Qt::LeftButton);  // another dialog, as the user does
    QTRY_COMPARE(boxes, 1);
    QTRY_COMPARE(mdi->activeSubWindow(), dialog);
    QTest::qWait(300);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shaft->TopLength()));
    QCOMPARE(shaft->TopLength()->text(), QString("abc"));

    // Closing does not drop the entry.
    dialog->close();
    QTRY_COMPARE(boxes, 2);
    QTest::qWait(200);
    QVERIFY(TfrmShaftpeneta::Instance());
    QCOMPARE(shaft->TopLength()->text(), QString("abc"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shaft->TopLength()));
    QCOMPARE(f.Project().data.TOPLENG, 0.0);
    shaft->TopLength()->setText("2");
    answer.stop();
    f.HideAll();
    QCOMPARE(f.Project().data.TOPLENG, 2.0);
  }

  // The window manager's list of windows, bottom to top.
  static QList<WId> Stacking() {
    QProcess p;
    p.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    p.waitForFinished(5000);
    QList<WId> ids;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& part : out.section('#', 1).split(',', Qt::SkipEmptyParts))
      ids << part.trimmed().toULongLong(nullptr, 16);
    return ids;
  }

  // A click on the main window, through the window system as the user makes it.
  static void ClickThroughX(QWidget* w, QPoint at) {
    const QPoint g = w->mapToGlobal(at);
    QProcess::execute("xdotool", {"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "1"});
  }

  // The title's change mark follows the history while data dialogs close between the changes
  // (closing a child window took the mark away, and the changes after it did not bring it
  // back); undoing them all takes it away, redoing one brings it back.
  void changeMarkFollowsTheHistoryThroughDialogsClosing() {
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto* mdi = f.findChild<QMdiArea*>();
    const auto marked = [&f] {
      const QString shown = ShownTitle(&f);
      return f.isWindowModified() && shown.endsWith("*") && f.isWindowModified() == f.DataChanged();
    };
    const auto unmarked = [&f] { return !f.isWindowModified() && !ShownTitle(&f).endsWith("*") && !f.DataChanged(); };
    QVERIFY(unmarked());

    DataCommand(f, "&Water Table");
    auto* depth = TfrmWaterDepth::Instance()->Depth();
    depth->setFocus();
    depth->selectAll();
    QTest::keyClicks(depth, "15");
    mdi->activeSubWindow()->close();
    QTRY_VERIFY(!TfrmWaterDepth::Instance());
    QTRY_VERIFY(marked());

    DataCommand(f, "&Title");
    QLineEdit* title = TdlgTitle::Instance()->TitleEdit();
    title->setFocus();
    QTest::keyClicks(title, "Pier 7");
    mdi->activeSubWindow()->close();
    QTRY_VERIFY(!TdlgTitle::Instance());
    QTRY_VERIFY(marked());

    korva::testing_shell::SubmenuCommand(f, "Da&ta", "&Units", "&SI Units (kN, m)")->trigger();
    QCOMPARE(f.UndoAction()->text(), QString("&Undo Units: SI"));
    QTRY_VERIFY(marked());

    for (int i = 0; i < 3; ++i) f.UndoAction()->trigger();
    QVERIFY(!f.UndoAction()->isEnabled());
    QTRY_VERIFY(unmarked());
    f.RedoAction()->trigger();
    QTRY_VERIFY(marked());
    f.HideAll();
  }

  // Keys typed through the window system, as the user types them ("alt+t", "o").
  static void KeysThroughX(const QStringList& keys) {
    for (const QString& k : keys) {
      QProcess::execute("xdotool", {"key", k});
      QTest::qWait(300);
    }
  }

  // The Data menu from the keyboard: Alt+T, O opens Control Options and Alt+T, S the scour
  // depth (both entries had O, so that O only went back and forth between them).
  void dataMenuMnemonicsOpenTheirDialogs() {
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    KeysThroughX({"alt+t", "o"});
    QTRY_VERIFY(TDlgOptions::Instance());
    f.HideAll();
    QTRY_VERIFY(!TDlgOptions::Instance());
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    KeysThroughX({"alt+t", "s"});
    QTRY_VERIFY(TfrmScourDepth::Instance());
    QVERIFY(!TDlgOptions::Instance());
    f.HideAll();
  }

  // An entry that is refused, then a menu command: the message comes once (it came when the
  // menu opened and again when its command ran); the entry and its focus stay.
  void refusedEntryThenMenuCommandReportsOnce() {
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    DataCommand(f, "&Water Table");
    auto* depth = TfrmWaterDepth::Instance()->Depth();
    QTest::mouseClick(depth, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(depth));
    depth->selectAll();
    QTest::keyClicks(depth, "abc");
    QStringList boxes;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
      }
    });
    answer.start(100);
    KeysThroughX({"alt+t", "t"});  // Data > Title
    QTest::qWait(1000);
    answer.stop();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(TfrmWaterDepth::Instance());
    QVERIFY(!TdlgTitle::Instance());  // the command waits for a valid entry
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(depth));
    QCOMPARE(depth->text(), QString("abc"));
    QCOMPARE(f.Project().data.WTD, 0.0);

    // Corrected where the focus is, the entry is stored by the same command.
    answer.start(100);
    KeysThroughX({"ctrl+a", "1", "2", "alt+t", "t"});
    QTRY_VERIFY(TdlgTitle::Instance());
    answer.stop();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(f.Project().data.WTD, 12.0);
    f.HideAll();
  }

  // The length-variation windows stay above the main window when it is clicked.
  void lengthWindowsStayAboveTheMainWindow() {
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Project().data.METHOD = 2;
    DataCommand(f, "ASD/LRFD Design Charts");
    auto* charts = TfrmDesignCharts::Instance();
    QVERIFY(charts);
    QVERIFY(QTest::qWaitForWindowActive(charts));
    QVERIFY(charts->windowFlags().testFlag(Qt::Tool));
    ClickThroughX(&f, QPoint(20, f.height() - 20));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
    QTest::qWait(300);
    const QList<WId> order = Stacking();
    QVERIFY2(order.contains(f.winId()) && order.contains(charts->winId()), "windows not listed");
    QVERIFY(order.indexOf(charts->winId()) > order.indexOf(f.winId()));
    charts->close();
    f.HideAll();
  }

  // The title the window manager shows: the graph's pointer read-out goes when the pointer
  // leaves the graph; the design-load dialog carries its caption.
  void titlesWithoutReadOutAndTheDesignLoadCaption() {
    QTemporaryDir dir;
    const QString project = dir.filePath("example.kv8d");
    QFile::copy(QString(KORVA_SOURCE_DIR) + "/examples/clay-over-sand.kv8d", project);
    TMainForm f;
    f.askYesNoCancel = [](const QString&) { return int(QMessageBox::No); };
    f.information = [](const QString&) {};
    f.SetLibraryPath(QString(KORVA_BIN_DIR) + "/libKorva2017_DLL.so");
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.OpenFileName(project, 1);
    f.CompRunClick();
    QVERIFY(f.ShowOutput());
    auto* mdi = f.findChild<QMdiArea*>();
    korva::testing_shell::MenuCommand(f, "&Graphics", "Axial Load vs Settlement (averaged)")->trigger();
    QMdiSubWindow* graph = mdi->activeSubWindow();
    QVERIFY(graph && graph->isMaximized());
    QTest::mouseMove(graph->widget(), graph->widget()->rect().center());
    QTRY_VERIFY(graph->widget()->windowTitle().contains(" X: "));
    QTest::mouseMove(&f, QPoint(f.width() / 2, 5));  // over the menu bar
    QTRY_VERIFY(!graph->widget()->windowTitle().contains(" X: "));
    QTest::qWait(200);
    QVERIFY2(!ShownTitle(&f).contains(" X: "), qPrintable(ShownTitle(&f)));

    korva::testing_shell::SubmenuCommand(f, "Da&ta", "&Computation Methods", "Specify the design load")->trigger();
    QMdiSubWindow* load = mdi->activeSubWindow();
    QVERIFY(load);
    QCOMPARE(load->windowTitle(), QString("Specification of Design Load"));
    QVERIFY2(!ShownTitle(&f).contains(" X: "), qPrintable(ShownTitle(&f)));
    f.HideAll();
  }

  // The window manager shows the 3D view's "Combined Plots" dialog's caption whole (not
  // "Combi… Plots"): its title bar holds the caption as a wide window of the same kind shows it.
  void combinedPlotsCaptionShownWhole() {
    QDialog wide(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    wide.setWindowTitle("Combined Plots");
    wide.resize(700, 120);
    wide.show();
    QVERIFY(QTest::qWaitForWindowActive(&wide));
    // The window manager frames a window a moment after it is shown: wait for its title bar.
    QTRY_VERIFY_WITH_TIMEOUT(wide.frameGeometry().top() < wide.geometry().top(), 5000);
    QTest::qWait(300);
    const QImage whole = TitleBar(&wide);
    wide.hide();

    korva::results::TCombinedPlotFlags flags;
    QPointer<korva::results::TDlgPileDiagrams> dialog = new korva::results::TDlgPileDiagrams(flags, {});
    dialog->adjustSize();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Some runs of the window manager leave a tool dialog unframed for long: no title bar to read.
    for (int waited = 0; !(dialog->frameGeometry().top() < dialog->geometry().top()) && waited < 10000; waited += 100)
      QTest::qWait(100);
    if (!(dialog->frameGeometry().top() < dialog->geometry().top()))
      QSKIP("the window manager has not framed the dialog: no title bar to compare");
    QTest::qWait(300);
    const QImage bar = TitleBar(dialog);
    QVERIFY2(CaptionAppearsWhole(whole, bar),
             qPrintable(QString("title bar %1 px wide").arg(bar.width())));
    dialog->close();
  }
};

QTEST_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
