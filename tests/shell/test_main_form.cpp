// The main window's commands, driven as the user would, with the dialogs answered by the test.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

#include "desktop_opener.h"
#include "main_form.h"
#include "menu_commands.h"
#include "export_dialog.h"
#include "graph_catalogue.h"
#include "data_edit.h"
#include "project_file.h"
#include "soil_dialogs.h"
#include "option_dialogs.h"
#include "elevation_view.h"
#include "plot_form.h"
#include "project_state.h"
#include "value_dialogs.h"
#include "view3d.h"
#include "method_comparison.h"
#include "plot_form.h"
#include "project_settings.h"

using korva::TMainForm;

class MainFormTest : public QObject {
  Q_OBJECT

 private:
  QStringList messages;

  void answerWith(TMainForm& f, int answer, const QString& saveName = {}) {
    f.askYesNoCancel = [answer](const QString&) { return answer; };
    f.information = [this](const QString& t) { messages << t; };
    f.chooseSaveName = [saveName](const QString&, const QString&) { return saveName; };
  }

  // The bundled example copied to `dir` as example.kv8d and opened in `f`, not yet run.
  void openExample(const QTemporaryDir& dir, TMainForm& f) {
    const QString project = dir.filePath("example.kv8d");
    QFile::copy(QString(KORVA_SOURCE_DIR) + "/examples/clay-over-sand.kv8d", project);
    answerWith(f, QMessageBox::No);
    f.SetLibraryPath(QString(KORVA_BIN_DIR) + "/libKorva2017_DLL.so");
    f.OpenFileName(project, 1);
  }

  // The example opened, run and shown in a window of 1000 x 750.
  bool runExampleShown(const QTemporaryDir& dir, TMainForm& f) {
    openExample(dir, f);
    f.CompRunClick();
    f.resize(1000, 750);
    f.show();
    return f.ShowOutput() && QTest::qWaitForWindowExposed(&f);
  }

  static QByteArray read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { messages.clear(); }

  void caption_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::newRow("project") << "/work/example.kv8d" << "KORVA 2017.8.1 - example.kv8d";
    QTest::newRow("dialog extension") << "/work/example.kv8" << "KORVA 2017.8.1 - example";
    QTest::newRow("new") << "NewKorva.kv8d" << "KORVA 2017.8.1 - NewKorva.kv8d";
    QTest::newRow("one letter") << "/w/a" << "KORVA 2017.8.1 - a";
    QTest::newRow("upper already") << "/w/Pier 3.kvd" << "KORVA 2017.8.1 - Pier 3.kvd";
  }
  void caption() {
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QCOMPARE(TMainForm::CaptionFor(file), caption);
  }

  void recentFilesMove() {
    std::array<QString, 10> list;
    for (int i = 0; i < 10; ++i) list[i] = QString("f%1").arg(i);
    QVERIFY(!TMainForm::MoveToFront(list, "f0"));  // already first: unchanged
    QVERIFY(TMainForm::MoveToFront(list, "f4"));
    QCOMPARE(list[0], QString("f4"));
    QCOMPARE(list[1], QString("f0"));
    QCOMPARE(list[4], QString("f3"));
    QCOMPARE(list[5], QString("f5"));
    QVERIFY(TMainForm::MoveToFront(list, "new"));
    QCOMPARE(list[0], QString("new"));
    QCOMPARE(list[9], QString("f8"));  // the last entry drops out
  }

  void askToSave() {
    TMainForm f;
    QVERIFY(f.QuerySaveChanges());  // unchanged: no question
    f.SetDataChanged(true);
    answerWith(f, QMessageBox::Cancel);
    QVERIFY(!f.QuerySaveChanges());
    answerWith(f, QMessageBox::No);
    QVERIFY(f.QuerySaveChanges());
    // Yes on a never-saved project opens Save As; cancelling it keeps the program waiting.
    answerWith(f, QMessageBox::Yes, QString());
    QVERIFY(!f.QuerySaveChanges());
  }

  void saveOfNewProjectGoesToSaveAs() {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TMainForm f;
    answerWith(f, QMessageBox::Yes, QString());
    QVERIFY(!f.FileSave());
    QCOMPARE(QString::fromStdString(f.Project().data.FileName), QString("NewKorva.kv8d"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    answerWith(f, QMessageBox::Yes, dir.filePath("pier.kv8d"));
    QVERIFY(f.FileSave());
    QVERIFY(QFile::exists(dir.filePath("pier.kv8d")));
    // The caption with the place of the change mark, which a saved project does not show.
    QCOMPARE(f.windowTitle(), QString("KORVA 2017.8.1 - pier.kv8d[*]"));
    QVERIFY(!f.isWindowModified());
  }

  // The run writes the report, the plot data, the messages, the t-z curves and the JSON
  // results (which the calculation package draws from); its scratch files are gone.
  void runKeepsExactlyTheResultFiles() {
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    QVERIFY(!f.ShowOutput());
    f.CompRunClick();
    QVERIFY2(messages.size() >= 1, "no completion message");
    QVERIFY(messages.first().startsWith("Computations are completed."));
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, QStringList({"CHART.DAT", "TZDATA.DAT", "example.json", "example.kv8d",
                                 "example.kv8o", "example.kv8p", "example.kv8r", "example.kv8z"}));
    QVERIFY(f.ShowOutput());
    QVERIFY(f.ShowTzCurves());
  }

  // Computation > Edit Input Text without a text editor set and without a desktop program for
  // text files, or with an editor that cannot be started: a message says what to set or
  // install (without the editor nothing happened and nothing was said).
  void editorCommandSaysWhatToSet() {
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    QAction* edit = korva::testing_shell::MenuCommand(f, "&Computation", "Edit I&nput Text");
    QVERIFY(edit && edit->isEnabled());
    f.SetWordProcessor("");
    {
      korva::testing_shell::TDesktopOpener none(3);
      edit->trigger();
      QTRY_COMPARE(messages.size(), 1);
      QCOMPARE(none.Opened(), QStringList{dir.filePath("example.kv8d")});
    }
    QVERIFY2(messages[0].startsWith(dir.filePath("example.kv8d")) &&
                 messages[0].contains("under Text Editor in Data > Control Options..., or install one"),
             qPrintable(messages[0]));
    f.SetWordProcessor("no-such-editor-here --new-window");
    edit->trigger();
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].startsWith("An error occurred in running the Word Processor \"no-such-editor-here") &&
                 messages[1].contains("Data > Control Options"),
             qPrintable(messages[1]));
  }

  // A run that ends with errors leaves its results and no scratch files (.kv8q, .kv8t and
  // .kv8w, "names.dat", "TZDIAM.DAT"): not while its messages are read (they were there
  // until the last message was answered), nor afterwards.
  void runWithErrorsLeavesNoScratchFiles() {
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    f.Project().data.PrintTZCurves = 1;  // a t-z curve below the strength curve: status 2
    f.Project().tables.TblTZDepth.SetFloatValue(korva::project::kColTZDepth, 0, 500);
    const QStringList scratch{"*.kv8q", "*.kv8t", "*.kv8w", "names.dat", "TZDIAM.DAT"};
    QStringList left;
    f.information = [&](const QString& t) {
      messages << t;
      left << QDir(dir.path()).entryList(scratch);
    };
    f.CompRunClick();
    QVERIFY2(!messages.isEmpty() && messages.first().startsWith("Computations are completed, but there may be errors."),
             qPrintable(messages.join(" | ")));
    left << QDir(dir.path()).entryList(scratch);
    QCOMPARE(left, QStringList());
    QVERIFY(QFile::exists(dir.filePath("example.kv8o")));
    QVERIFY(QFile::exists(dir.filePath("example.kv8p")));
  }

  // After a run of the bundled example the export offers what the Graphics menu offers and
  // writes a workbook with a data sheet and a chart sheet per graph.
  void exportAfterRun() {
    using namespace korva::results;
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    QMenu* m = f.GraphicsMenu();
    QVERIFY(!entry(m, "Export Plots to Excel")->isEnabled());
    f.CompRunClick();
    m = f.GraphicsMenu();
    QVERIFY(entry(m, "Export Plots to Excel")->isEnabled());

    TDlgExport& d = f.PrepareExportDialog();
    int enabled = 0;
    for (GraphIndex i : TDlgExport::kExportable) enabled += f.GraphEntryEnabled(i);
    QCOMPARE(d.Count(), enabled);
    QVERIFY(d.Count() > 0);
    QStringList infos, opened;
    QString preset;
    d.chooseSaveName = [&preset](const QString& p) { return preset = p; };
    d.information = [&infos](const QString& t) { infos << t; };
    d.openFile = [&opened](const QString& file) {
      opened << file;
      return false;  // no spreadsheet program on this machine
    };
    d.Generate();
    QCOMPARE(QFileInfo(preset).canonicalFilePath(), QFileInfo(dir.filePath("example.xlsx")).canonicalFilePath());
    QCOMPARE(opened, QStringList{preset});
    QCOMPARE(infos.size(), 1);
    QVERIFY(infos.first().startsWith("Export to Excel Completed"));
    QProcess unzip;
    unzip.start("unzip", {"-Z1", dir.filePath("example.xlsx")});
    if (unzip.waitForFinished() && unzip.exitCode() == 0) {
      const QString parts = QString::fromUtf8(unzip.readAllStandardOutput());
      QCOMPARE(parts.count("xl/worksheets/sheet"), d.Count() + 1);
      QCOMPARE(parts.count(QRegularExpression("xl/chartsheets/sheet\\d+\\.xml")), d.Count());
    }

    // Without the plot data file the export is off like every graph.
    QFile::remove(dir.filePath("example.kv8p"));
    QVERIFY(!entry(f.GraphicsMenu(), "Export Plots to Excel")->isEnabled());
  }

  // A graph title typed for one project's results does not follow onto the next project
  // opened or created; the graph's display settings do.
  void graphTitlesBelongToTheirProject() {
    using namespace korva::results;
    QTemporaryDir dir, other;
    TMainForm f;
    openExample(dir, f);
    f.CompRunClick();
    QVERIFY(f.ShowOutput());
    TGraphPlot& combined = f.Graphs()[kPltCombine];
    combined.UserCaption = "Pier 3, boring B-2";
    combined.Lines(0).SetLineName("Side (B-2)");
    combined.WidthLine = 4;
    openExample(other, f);
    f.CompRunClick();
    QVERIFY(f.ShowOutput());
    QCOMPARE(combined.UserCaption, std::string());
    QCOMPARE(combined.LineName(0), std::string("  Skin Friction (Dia=3 ft)"));
    QCOMPARE(combined.WidthLine, 4);
    combined.UserCaption = "Pier 4";
    f.FileNew();
    QCOMPARE(combined.UserCaption, std::string());
  }

  void missingLibraryIsReported() {
    QTemporaryDir dir;
    const QString project = dir.filePath("example.kv8d");
    QFile::copy(QString(KORVA_SOURCE_DIR) + "/examples/clay-over-sand.kv8d", project);
    TMainForm f;
    answerWith(f, QMessageBox::No);
    f.OpenFileName(project, 1);
    const QByteArray before = read(project);
    f.SetLibraryPath(dir.filePath("no-such-library.so"));
    f.CompRunClick();
    QVERIFY(messages.contains("Attempt to initialize DLL failed"));
    QVERIFY(!QFile::exists(dir.filePath("example.kv8o")));
    // The project was saved again before the attempt; its content is the same project.
    korva::project::Project again;
    QVERIFY(korva::project::ReadVersion8(again, project.toStdString()).ok());
    QCOMPARE(again.data.Title, f.Project().data.Title);
    QVERIFY(!before.isEmpty());
  }

  // Choosing the GEC-10 2018 set offers the AASHTO factors; the run of the bundled 2018 example
  // compares the sets, and Computation > Method Set Comparison shows it with its graph.
  void methodSetAndComparison() {
    TMainForm f;
    auto& D = f.Project().tables.D;
    D.SetIntValue(korva::project::kColSoilType, 0, korva::project::kSoilClay);
    f.SetDataChanged(false);  // the clay layer as saved
    QString asked;
    int answer = QMessageBox::Cancel;
    f.askYesNoCancel = [&asked, &answer](const QString& q) {
      asked = q;
      return answer;
    };
    // Cancel: the project stays as it is, no step; No: the set without the factors.
    f.SetMethodSet(korva::settings::MethodSet::kGec10_2018);
    QVERIFY(asked.contains("AASHTO"));
    QCOMPARE(f.Project().data.MethodSet, korva::settings::MethodSet::kFhwa1999);
    QVERIFY(!f.DataChanged());
    QVERIFY(!f.History().Stack().canUndo());
    answer = QMessageBox::No;
    f.SetMethodSet(korva::settings::MethodSet::kGec10_2018);
    QCOMPARE(f.Project().data.MethodSet, korva::settings::MethodSet::kGec10_2018);
    QVERIFY(D.GetFloatValue(korva::project::kColLrfdSideFriction, 0) != 0.45);
    f.History().Undo();
    QCOMPARE(f.Project().data.MethodSet, korva::settings::MethodSet::kFhwa1999);
    answer = QMessageBox::Yes;
    f.SetMethodSet(korva::settings::MethodSet::kGec10_2018);
    QVERIFY(asked.contains("AASHTO"));
    QCOMPARE(f.Project().data.MethodSet, korva::settings::MethodSet::kGec10_2018);
    QCOMPARE(D.GetFloatValue(korva::project::kColLrfdSideFriction, 0), 0.45);
    QCOMPARE(D.GetFloatValue(korva::project::kColLrfdEndBearing, 0), 0.40);
    QVERIFY(f.DataChanged());
    // One undo step takes back the set with the factors it filled.
    QCOMPARE(f.History().Stack().undoText(), QString("Method Set: GEC-10 2018"));
    f.History().Undo();
    QCOMPARE(f.Project().data.MethodSet, korva::settings::MethodSet::kFhwa1999);
    QVERIFY(D.GetFloatValue(korva::project::kColLrfdSideFriction, 0) != 0.45);
    f.History().Redo();
    QCOMPARE(f.Project().data.MethodSet, korva::settings::MethodSet::kGec10_2018);
    QCOMPARE(D.GetFloatValue(korva::project::kColLrfdSideFriction, 0), 0.45);
    asked.clear();
    f.SetMethodSet(korva::settings::MethodSet::kFhwa1999);  // back to 1999: no question
    QVERIFY(asked.isEmpty());

    QTemporaryDir dir;
    QFile example(QString(KORVA_SOURCE_DIR) + "/examples/gec10-2018-scour.kv8d");
    QVERIFY(example.open(QIODevice::ReadOnly));
    std::unique_ptr<TMainForm> run = runProject(dir, example.readAll());
    QVERIFY(QFile::exists(dir.filePath("p.kv8o")));
    run->ShowMethodComparison();
    auto* area = run->findChild<QMdiArea*>();
    korva::results::TfrmMethodComparison* window = nullptr;
    for (QMdiSubWindow* w : area->subWindowList())
      if (auto* c = qobject_cast<korva::results::TfrmMethodComparison*>(w->widget())) window = c;
    QVERIFY(window);
    QCOMPARE(window->Table()->rowCount(), 8);  // the case line and its seven rows
    QVERIFY(window->Table()->item(1, 0)->text().startsWith("SIDE, LAYER 1 SAND"));
    QVERIFY(window->GraphButton()->isEnabled());
    window->GraphButton()->click();
    bool graph = false;
    for (QMdiSubWindow* w : area->subWindowList())
      if (auto* p = qobject_cast<korva::results::TPlotForm*>(w->widget()))
        graph = graph || p->Graph().Caption == "Unit Side Resistance: FHWA 1999 and GEC-10 2018";
    QVERIFY(graph);
    window->GraphButton()->click();  // again: the earlier graph's window makes way
  }

  // Runs a project file's text in a fresh directory and returns the window after the run.
  std::unique_ptr<TMainForm> runProject(QTemporaryDir& dir, const QByteArray& text) {
    const QString project = dir.filePath("p.kv8d");
    QFile f(project);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    auto form = std::make_unique<TMainForm>();
    answerWith(*form, QMessageBox::No);
    form->SetLibraryPath(QString(KORVA_BIN_DIR) + "/libKorva2017_DLL.so");
    form->OpenFileName(project, 1);
    form->CompRunClick();
    return form;
  }

  // A project the engine would refuse is refused before the run, in the engine's words,
  // and the results of the last run stay as they were.
  void refusedBeforeTheRun() {
    QTemporaryDir dir;
    auto form = runProject(dir,
        "wide\r\n1 \r\n2 1 1 5 1 2 0 0 0 0 0\r\n3 1000000 0 0 5 3 3600000\r\n1 12 40 2 2.5\r\n"
        "2 60 \r\n0 115 0.0 1000 0 0 0 1 1 \r\n0 120 0.0 2000 0 0 0 1 1 \r\n0 0\r\n");
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("THE PROJECT FILE CANNOT BE ANALYSED:\rTHE DIAMETER RANGE WOULD ANALYSE MORE "
                                         "THAN 100 DIAMETERS"),
             qPrintable(messages.first()));
    QVERIFY(!QFile::exists(dir.filePath("p.kv8o")));
    QVERIFY(!form->ShowOutput());
  }

  // The text after the fixed layout: on opening, text that is not the settings section is
  // named by its line; saving keeps it, and the run is refused before it starts. A key this
  // version does not know is named with its line before the run, which goes on.
  void settingsTextCheckedBeforeTheRun() {
    const QByteArray fixed = "t\r\n1 \r\n2 1 1 5 1 2 0 0 0 0 0\r\n3 0 0 0 5 3 3600000\r\n1 12 40 2 2.5\r\n"
                             "2 60 \r\n0 115 0.0 1000 0 0 0 1 1 \r\n0 120 0.0 2000 0 0 0 1 1 \r\n0 0\r\n";
    {
      QTemporaryDir dir;
      auto form = runProject(dir, fixed + "scour_depth = 7\r\n");
      QCOMPARE(messages.size(), 2);
      QVERIFY2(messages[0].contains("line 10: \"scour_depth = 7\" is a setting outside the settings section"),
               qPrintable(messages[0]));
      QVERIFY2(messages[1].startsWith("THE PROJECT FILE CANNOT BE ANALYSED:\r") &&
                   messages[1].contains("line 10: \"scour_depth = 7\""),
               qPrintable(messages[1]));
      QCOMPARE(read(dir.filePath("p.kv8d")), fixed + "scour_depth = 7\r\n");  // saved, and kept
      QVERIFY(!QFile::exists(dir.filePath("p.kv8o")));
    }
    messages.clear();
    QTemporaryDir dir;
    auto form = runProject(dir, fixed + "[KORVA SETTINGS]\r\nversion = 1\r\nscour_dpeth = 7\r\n[END KORVA SETTINGS]\r\n");
    QVERIFY2(messages.size() >= 2, qPrintable(messages.join("\n")));
    QVERIFY2(messages[0].startsWith("Warning: the settings section of the project file has keys this version does not "
                                    "know") &&
                 messages[0].contains("line 12: the key \"scour_dpeth\" is not known"),
             qPrintable(messages[0]));
    QVERIFY2(messages[1].startsWith("Computations are completed."), qPrintable(messages[1]));
    QVERIFY(read(dir.filePath("p.kv8r")).contains("THE KEY \"SCOUR_DPETH\" IS NOT KNOWN"));
  }

  static QAction* entry(QMenu* m, const QString& prefix) {
    for (QAction* a : m->actions())
      if (a->text().startsWith(prefix)) return a;
    return nullptr;
  }

  void graphicsMenuRules() {
    QTemporaryDir dir;
    // A rock socket has no bound curves: those entries are off, the averaged one is on.
    auto rock = runProject(dir,
        "rock\r\n1 \r\n2 1 1 5 1 2 0 0 0 0 0\r\n3 0 0 0 5 0 3600000\r\n2 10 40 2 2.5\r\n"
        "2 25 \r\n0 120 0.0 1500 0 0 0 1 1 \r\n0 125 0.0 2500 0 0 0 1 1 \r\n0 0\r\n"
        "7 80 \r\n200000 5000 1 0 3 0 2000000 80 0 1 1 \r\n200000 5000 1 0 3 0 2000000 80 0 1 1 \r\n");
    QVERIFY(rock->ShowOutput());
    QMenu* m = rock->GraphicsMenu();
    QVERIFY(entry(m, "Axial Load vs Settlement (averaged)")->isEnabled());
    QVERIFY(!entry(m, "Axial Load vs Settlement (upper bound)")->isEnabled());
    QVERIFY(!entry(m, "Axial Load vs Settlement (lower bound)")->isEnabled());
    QVERIFY(!entry(m, "Combined Plots of Load vs Settlement")->isEnabled());
    QVERIFY(!entry(m, "t-z curves")->isEnabled());
    QVERIFY(!entry(m, "Design Chart 1")->isVisible());
    // Without the plot data file the whole menu is off.
    QFile::remove(dir.filePath("p.kv8p"));
    m = rock->GraphicsMenu();
    QVERIFY(!entry(m, "Ultimate &Skin Friction vs Depth")->isEnabled());
    QVERIFY(!entry(m, "Axial Load vs Settlement (averaged)")->isEnabled());

    // Design charts with three movements: three entries with their movements.
    QTemporaryDir dir2;
    auto charts = runProject(dir2,
        "charts\r\n1 \r\n2 1 1 5 1 2 0 1 0 0 0\r\n3 3.5 0 0 5 3 3600000\r\n2 12 50 2 2.5\r\n"
        "40 5 0.5 3\r\n0.25 0.5 1 \r\n2 30 \r\n0 115 0.0 1000 0 0 0 1 1 \r\n0 120 0.0 2200 0 0 0 1 1 \r\n"
        "0 0\r\n1 80 \r\n0.0 120 0 0 18 0 0 1 1 \r\n0.0 125 0 0 35 0 0 1 1 \r\n2 \r\n0 0 \r\n");
    QVERIFY(charts->ShowOutput());
    m = charts->GraphicsMenu();
    QAction* first = entry(m, "Design Chart (0.25-in movement)");
    QVERIFY(first && first->isVisible() && first->isEnabled());
    QVERIFY(entry(m, "Design Chart (1-in movement)"));
    QVERIFY(!entry(m, "Design Chart 4")->isVisible());
    QVERIFY(entry(m, "t-z curves")->isEnabled());
    QVERIFY(entry(m, "Combined Plots vs Depth (Initial Diameter)"));
  }

  // A new user's project from nothing, entered through the dialogs: title, shaft, three
  // layers of different soil types, water table, length; saved, run, and a report.
  void newProjectThroughTheDialogs() {
    using namespace korva::dialogs;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TMainForm f;
    answerWith(f, QMessageBox::No, dir.filePath("pier.kv8d"));
    f.show();
    QMenu* data = nullptr;
    for (QAction* a : f.menuBar()->actions())
      if (a->text() == "Da&ta") data = a->menu();
    QVERIFY(data);
    auto command = [&](const QString& caption) {
      emit data->aboutToShow();
      for (QAction* a : data->actions()) {
        if (a->text() == caption) {
          QVERIFY2(a->isEnabled(), qPrintable(caption));
          a->trigger();
          return;
        }
      }
      QFAIL(qPrintable("no command " + caption));
    };
    auto type = [](korva::controls::TDataEdit* e, const QString& text) {
      e->selectAll();
      QTest::keyClicks(e, text);
      QVERIFY(e->CloseQuery());
    };

    command("&Title");
    TdlgTitle::Instance()->TitleEdit()->setText("Pier 3, clay over sand over gravel");
    QVERIFY(TdlgTitle::Instance()->StoreToModel());

    command("&Drilled-Shaft Properties");
    auto* shaft = TfrmShaftpeneta::Instance();
    type(shaft->MinDiameter(), "3");
    type(shaft->TopLength(), "5");
    type(shaft->BottomLength(), "3");
    type(shaft->Modulus(), "3600000");
    QVERIFY(shaft->StoreToModel());

    command("Soil &Layer Data");
    auto* soils = static_cast<TDlgSoilLayers*>(TDlgSoilLayers::Instance());
    QVERIFY(soils);
    soils->AddLayer();
    soils->AddLayer();
    QCOMPARE(soils->LayerCount(), 3);
    soils->ChangeSoilType(0, 2);  // clay
    soils->ChangeSoilType(1, 1);  // sand
    soils->ChangeSoilType(2, 9);  // gravel
    type(soils->Field(0, TDlgSoilLayers::kGridDepth), "20");
    type(soils->Field(1, TDlgSoilLayers::kGridDepth), "45");
    type(soils->Field(2, TDlgSoilLayers::kGridDepth), "90");
    QVERIFY(soils->StoreToModel());
    // The layers' parameters (the parameter dialog is modal and has tests of its own).
    korva::project::TGridTable& D = f.Project().tables.D;
    for (int r = 0; r < 2; ++r) {
      D.GetDataValue(korva::project::kColLayerData, 0)->SetFloatValue(korva::project::kClayUnitWeight, r, 118);
      D.GetDataValue(korva::project::kColLayerData, 0)->SetFloatValue(korva::project::kClayCohesion, r, 1200 + 800 * r);
      D.GetDataValue(korva::project::kColLayerData, 1)->SetFloatValue(korva::project::kSandUnitWeight, r, 120);
      D.GetDataValue(korva::project::kColLayerData, 1)->SetIntValue(korva::project::kSandBlowCounts, r, 20 + 10 * r);
      D.GetDataValue(korva::project::kColLayerData, 2)->SetFloatValue(korva::project::kRollinsUnitWeight, r, 130);
      D.GetDataValue(korva::project::kColLayerData, 2)->SetIntValue(korva::project::kRollinsBlowCounts, r, 40 + 5 * r);
    }

    command("&Water Table");
    type(TfrmWaterDepth::Instance()->Depth(), "10");
    QVERIFY(TfrmWaterDepth::Instance()->StoreToModel());

    emit data->aboutToShow();
    for (QAction* a : data->findChildren<QAction*>())
      if (a->text() == "Specify the shaft length") a->trigger();
    auto* length = TfrmPenetration::Instance();
    QVERIFY(length);
    type(length->Value(), "60");
    QVERIFY(length->StoreToModel());
    QCOMPARE(f.Project().data.PD, 60.0);

    f.SetLibraryPath(QString(KORVA_BIN_DIR) + "/libKorva2017_DLL.so");
    f.CompRunClick();
    QVERIFY(QFile::exists(dir.filePath("pier.kv8d")));
    const QByteArray report = read(dir.filePath("pier.kv8o"));
    QVERIFY(report.contains("Pier 3, clay over sand over gravel"));
    QVERIFY(report.contains("LAYER NO 1----CLAY"));
    QVERIFY(report.contains("LAYER NO  3----GRAVEL"));
    QVERIFY(report.contains("AXIAL LOAD VS SETTLEMENT CURVES"));
    QVERIFY(messages.contains("Computations are completed.\rPlease, check output file for results or error messages."));
    QVERIFY(f.ShowOutput());
  }

  // Changing a value, then Open, No to saving and Cancel in the Open dialog: nothing changes,
  // the results of the run stay available.
  void cancelledOpenKeepsEverything() {
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    f.CompRunClick();
    QVERIFY(f.ShowOutput());
    QMenu* m = f.GraphicsMenu();
    QVERIFY(entry(m, "Ultimate &Skin Friction vs Depth")->isEnabled());
    f.show();
    korva::testing_shell::DataCommand(f, "&Water Table");
    auto* water = korva::dialogs::TfrmWaterDepth::Instance();
    water->Depth()->selectAll();
    QTest::keyClicks(water->Depth(), "15");
    QVERIFY(f.DataChanged());
    int asked = 0;
    f.askYesNoCancel = [&asked](const QString&) {
      ++asked;
      return int(QMessageBox::No);
    };
    f.chooseOpenName = [](int&) { return QString(); };
    const auto title = f.Project().data.Title;
    f.FileOpen();
    QCOMPARE(asked, 1);
    QVERIFY(f.ShowOutput());
    QVERIFY(f.DataChanged());
    QCOMPARE(f.Project().data.Title, title);
    QCOMPARE(f.Project().data.WTD, 15.0);
    m = f.GraphicsMenu();
    QVERIFY(entry(m, "Ultimate &Skin Friction vs Depth")->isEnabled());
    QVERIFY(entry(m, "Export Plots to Excel")->isEnabled());
    f.HideAll();
  }

  // The letter or digit after a single "&" of a menu entry, lower case; empty when none.
  static QString Mnemonic(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '&') continue;
      if (text[i + 1] != '&') return text[i + 1].toLower();
      ++i;  // "&&" shows an "&"
    }
    return {};
  }

  // The entries of `menu` (and of its submenus) as the user finds them on opening it that
  // share a mnemonic with another entry of the same menu.
  static QStringList SharedMnemonics(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList shared;
    QMap<QString, QString> taken;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QString m = Mnemonic(a->text());
      if (!m.isEmpty() && taken.contains(m)) shared << menu->title() + ": " + taken[m] + " / " + a->text();
      else if (!m.isEmpty()) taken[m] = a->text();
      if (a->menu()) shared << SharedMnemonics(a->menu());
    }
    return shared;
  }

  // Every menu of the menu bar, with ten recent files (one with an "&" in its name), a dozen
  // windows and a graph's Plot menu, and the menu bar itself: one mnemonic per entry (the Data
  // menu's Scour Depth and Control Options both had O).
  void menusHaveOneMnemonicEach() {
    QTemporaryDir dir;
    TMainForm f;
    QVERIFY(runExampleShown(dir, f));
    for (int i = 1; i <= 9; ++i) f.UpdatePrevFile(dir.filePath(QString("R&D %1.kv8d").arg(i)));
    QCOMPARE(f.NumberPrevFile(), 10);
    for (QAction* a : f.GraphicsMenu()->actions())
      if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !a->text().startsWith("Export")) a->trigger();
    for (const char* dialog : {"&Title", "&Water Table", "&Report Information", "Control &Options..."})
      korva::testing_shell::DataCommand(f, dialog);
    auto* mdi = f.findChild<QMdiArea*>();
    QVERIFY(mdi->subWindowList().size() > 10);
    QVERIFY(qobject_cast<korva::results::TPlotForm*>(mdi->subWindowList().at(0)->widget()));
    mdi->setActiveSubWindow(mdi->subWindowList().at(0));  // a graph: its Plot menu joins

    QStringList shared;
    QMap<QString, QString> top;
    for (QAction* a : f.menuBar()->actions()) {
      if (!a->isVisible() || !a->menu()) continue;
      const QString m = Mnemonic(a->text());
      if (!m.isEmpty() && top.contains(m)) shared << "menu bar: " + top[m] + " / " + a->text();
      else if (!m.isEmpty()) top[m] = a->text();
      shared << SharedMnemonics(a->menu());
    }
    QVERIFY(top.contains("p"));  // the Plot menu was there
    QCOMPARE(shared, QStringList());
    QVERIFY(entry(f.FileMenu(), "1&0 "));
    QVERIFY(entry(f.FileMenu(), "&2 R&&D 8.kv8d"));
    f.HideAll();
  }

  // A recent file that was deleted: the message, the current project kept (a later Save
  // writes it where it came from), the entry gone from the list and the settings.
  void deletedRecentFileKeepsProject() {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TMainForm f;
    const QString gone = dir.filePath("gone.kv8d");
    QFile::copy(QString(KORVA_SOURCE_DIR) + "/examples/clay-over-sand.kv8d", gone);
    openExample(dir, f);  // example.kv8d, now first; gone.kv8d second
    f.OpenFileName(gone, 1);
    f.OpenFileName(dir.filePath("example.kv8d"), 1);
    QCOMPARE(f.NumberPrevFile(), 2);
    QVERIFY(QFile::remove(gone));
    f.Project().data.Title = "edited";
    f.SetDataChanged(true);
    const auto file = f.Project().data.FileName;
    const int layers = f.Project().tables.D.RowCount();

    QAction* item = entry(f.FileMenu(), "&2 ");
    QVERIFY(item && item->isVisible());
    item->trigger();  // answered No to saving
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QFileInfo(gone).absoluteFilePath() + ": "), qPrintable(messages.first()));
    QCOMPARE(f.Project().data.FileName, file);
    QCOMPARE(f.Project().data.Title, std::string("edited"));
    QCOMPARE(f.Project().tables.D.RowCount(), layers);
    QVERIFY(f.DataChanged());
    QCOMPARE(f.NumberPrevFile(), 1);
    QCOMPARE(f.PrevFile()[0], QFileInfo(dir.filePath("example.kv8d")).absoluteFilePath());
    QVERIFY(!entry(f.FileMenu(), "&2 ")->isVisible());
    TMainForm again;
    again.ReadRegister();
    QCOMPARE(again.NumberPrevFile(), 1);
    QVERIFY(f.FileSave());
    QVERIFY(!QFile::exists(gone));
    korva::project::Project saved;
    QVERIFY(korva::project::ReadVersion8(saved, file).ok());
    QCOMPARE(saved.data.Title, std::string("edited"));
  }

  // Window titles are the program's own: the toolkit appends an application display name
  // to every top-level title when one is set.
  void noDisplayNameAppendedToTitles() {
    TMainForm f;
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  }

  // The program's questions and messages carry its name as the main window shows it: the
  // method-set question, a message, the question to save.
  void messageBoxesCarryTheProgramsName() {
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QStringList captions;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        captions << box->windowTitle();
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) cancel->click();
        else box->accept();
      }
    });
    answer.start(50);
    f.SetMethodSet(korva::settings::MethodSet::kGec10_2018);
    f.information("A message");
    f.SetDataChanged(true);
    f.QuerySaveChanges();
    answer.stop();
    QCOMPARE(captions, QStringList(3, "KORVA 2017"));
    QVERIFY(f.windowTitle().startsWith("KORVA 2017.8.1 - "));
  }

  // The default main window: the soil-layer dialog's Close button can be reached (the area
  // scrolls), and the design-chart window lies inside the screen's work area.
  void windowsOpenInsideTheWorkArea() {
    using namespace korva::dialogs;
    // The offscreen screen is 800 x 600; the window is smaller than the soil-layer dialog.
    TMainForm f;
    f.resize(760, 520);
    f.move(0, 0);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    korva::testing_shell::DataCommand(f, "Soil &Layer Data");
    auto* soils = TDlgSoilLayers::Instance();
    QVERIFY(soils);
    auto* sub = qobject_cast<QMdiSubWindow*>(soils->parentWidget());
    QVERIFY(sub);
    QMdiArea* area = sub->mdiArea();
    QVERIFY(sub->x() >= 0 && sub->y() >= 0);
    auto* close = soils->findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton* b : soils->findChildren<QPushButton*>())
      if (b->text() == "Close") close = b;
    QVERIFY(close && close->text() == "Close");
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect button(close->mapTo(area->viewport(), QPoint(0, 0)), close->size());
    QVERIFY2(area->viewport()->rect().contains(button),
             qPrintable(QString("Close at %1,%2 %3x%4 in a %5x%6 area")
                            .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())
                            .arg(area->viewport()->width()).arg(area->viewport()->height())));

    // Design charts over a main window near the bottom of the screen.
    const QRect work = f.screen()->availableGeometry();
    f.move(work.left(), work.bottom() - 200);
    f.Project().data.METHOD = 2;
    korva::testing_shell::DataCommand(f, "ASD/LRFD Design Charts");
    auto* charts = TfrmDesignCharts::Instance();
    QVERIFY(charts);
    QVERIFY(QTest::qWaitForWindowExposed(charts));
    QVERIFY2(work.contains(charts->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4").arg(charts->x()).arg(charts->y()).arg(charts->width()).arg(charts->height())));
    f.HideAll();
  }

  void startUpWithArgumentWithoutDot() {
    QTemporaryDir dir;
    QFile::copy(QString(KORVA_SOURCE_DIR) + "/examples/clay-over-sand.kv8d", dir.filePath("example.kv8d"));
    QDir::setCurrent(dir.path());
    TMainForm f;
    answerWith(f, QMessageBox::No);
    f.StartUp("example");
    QCOMPARE(f.windowTitle(), QString("KORVA 2017.8.1 - example.kv8d[*]"));
    QVERIFY(!f.isWindowModified());
    QCOMPARE(f.PrevFile()[0], QFileInfo(dir.filePath("example.kv8d")).absoluteFilePath());
  }

  static QStringList menuTitles(TMainForm& f) {
    QStringList titles;
    for (QAction* top : f.menuBar()->actions()) titles << top->text();
    return titles;
  }
  // The tool bar buttons with this hint.
  static QList<QAction*> toolButtons(TMainForm& f, const QString& hint) {
    QList<QAction*> found;
    for (QAction* a : f.findChild<QToolBar*>("Tools")->actions())
      if (a->toolTip() == hint) found << a;
    return found;
  }

  // The 3D view's menu and its seven mouse-mode buttons are there while the view exists,
  // whichever way it was opened, and reach the view; "Combined Plots" draws the diagrams
  // beside the shaft. Closing the view takes them away again.
  void view3dMenuAndButtons() {
    using namespace korva::results;
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    f.CompRunClick();
    f.show();
    const QStringList modes{"Panning", "Zooming", "Rotating", "Zoom Window",
                            "Zoom In", "Zoom Out", "Restart View"};
    auto buttonsShown = [&](int times) {
      for (const QString& hint : modes)
        QVERIFY2(toolButtons(f, hint).size() == times, qPrintable(hint));
      QCOMPARE(menuTitles(f).count("Show 3D View"), times);
    };
    buttonsShown(0);
    QAction* open = korva::testing_shell::MenuCommand(f, "&Computation", "3D View");
    QVERIFY(open);
    open->trigger();
    buttonsShown(1);
    const QStringList titles = menuTitles(f);
    QCOMPARE(titles.indexOf("Show 3D View") + 1, titles.indexOf("&Window"));

    auto* mdi = f.findChild<QMdiArea*>();
    TDlgBlock* view = TDlgBlock::Find(mdi);
    QVERIFY(view);
    toolButtons(f, "Zoom In").first()->trigger();
    QCOMPARE(view->View.Z, kZoomStep);
    toolButtons(f, "Restart View").first()->trigger();
    QCOMPARE(view->View.Z, 1.0);
    toolButtons(f, "Zoom Window").first()->trigger();
    QCOMPARE(view->Navigator.MouseOption, int(kMouseZoomWindow));
    QAction* layers = korva::testing_shell::MenuCommand(f, "Show 3D View", "Soil Layers");
    QVERIFY(layers && layers->isChecked());
    layers->trigger();
    QVERIFY(!view->Flags.ShowSoilLayers);

    QAction* combined = korva::testing_shell::MenuCommand(f, "Show 3D View", "Combined Plots");
    QVERIFY(combined && combined->isEnabled());
    combined->trigger();
    QPointer<TDlgPileDiagrams> diagrams = view->CombinedPlotsDialog();
    QVERIFY(diagrams);
    diagrams->ShowPlots()->click();
    QVERIFY(view->Flags.Combined.ShowUltimateEffects);
    int strips = 0;
    for (const TPrimitive& prim : view->ShaftList().prims) {
      if (prim.kind != TPrimKind::LineStrip) continue;
      ++strips;
      for (const TVec3& v : prim.points) QVERIFY(v.x >= view->Input().D - 1e-9);  // beside the shaft
    }
    QVERIFY(strips > 0);
    diagrams->close();

    qobject_cast<QMdiSubWindow*>(view->parentWidget())->close();
    QTRY_VERIFY(!TDlgBlock::Find(mdi));
    buttonsShown(0);
    // The tool bar button opens it as well; opening it again adds nothing twice.
    toolButtons(f, "3D View").first()->trigger();
    buttonsShown(1);
    toolButtons(f, "3D View").first()->trigger();
    buttonsShown(1);
    f.FileNew();  // closes every child
    QTRY_VERIFY(!TDlgBlock::Find(mdi));
    buttonsShown(0);
  }

  // While a child is maximised a fixed-size dialog opens at its own size in front of it; a
  // resizable child takes the maximised place. Restored and cascaded windows show their
  // content instead of a bare title bar.
  void childWindowsWhileMaximised() {
    QTemporaryDir dir;
    TMainForm f;
    QVERIFY(runExampleShown(dir, f));
    auto* mdi = f.findChild<QMdiArea*>();
    toolButtons(f, "3D View").first()->trigger();
    QMdiSubWindow* view = mdi->activeSubWindow();
    QVERIFY(view && view->isMaximized());

    korva::testing_shell::MenuCommand(f, "Da&ta", "&Title")->trigger();
    QMdiSubWindow* title = mdi->activeSubWindow();
    QVERIFY(title && title != view && title->minimumSize() == title->maximumSize());
    QVERIFY(!title->isMaximized());
    QCOMPARE(title->size(), title->minimumSize());
    QVERIFY(view->isMaximized());

    toolButtons(f, "Combined Plot (Ultimate)").first()->trigger();
    QMdiSubWindow* graph = mdi->activeSubWindow();
    QVERIFY(graph && graph != view && graph != title);
    QVERIFY(graph->isMaximized());
    QVERIFY(!view->isMaximized());
    auto usable = [](QMdiSubWindow* w) {
      return w->widget()->width() >= 300 && w->widget()->height() >= 200;
    };
    QVERIFY2(usable(view), qPrintable(QString("3D view restored to %1 x %2").arg(view->width()).arg(view->height())));
    graph->showNormal();
    QVERIFY2(usable(graph), qPrintable(QString("graph restored to %1 x %2").arg(graph->width()).arg(graph->height())));
    graph->showMaximized();

    korva::testing_shell::MenuCommand(f, "&Window", "&Cascade")->trigger();
    const QRect room = mdi->viewport()->rect();
    const QList<QMdiSubWindow*> order = mdi->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(order.size(), 3);
    for (QMdiSubWindow* w : order) {
      QVERIFY(!w->isMaximized());
      QVERIFY(room.contains(w->geometry()));
      if (w == title) {
        QCOMPARE(w->size(), w->minimumSize());
      } else {
        QVERIFY2(w->width() >= room.width() / 2 && w->height() >= room.height() / 2,
                 qPrintable(w->windowTitle()));
      }
    }
    QVERIFY(order[0]->y() < order[1]->y() && order[1]->y() < order[2]->y());
    QCOMPARE(mdi->activeSubWindow(), graph);
  }

  // The Edit menu as the user opens it: the active dialog's entries are stored first.
  static QString UndoCaption(TMainForm& f) {
    emit f.EditMenu()->aboutToShow();
    return f.UndoAction()->text();
  }

  // Undo and redo of a day's editing: values stored from two dialogs, the units switch, a
  // layer deleted. Undone and redone through the Edit menu and the keys, the project and the
  // open dialogs' fields go back and forth through the same states; the title's change mark
  // and the save question follow the history; the results of the run stay.
  void undoAndRedoAcrossDialogs() {
    using korva::project::TakeState;
    using korva::project::TProjectState;
    using namespace korva::dialogs;
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    f.CompRunClick();
    QVERIFY(f.ShowOutput());
    f.resize(1100, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.EditMenu()->menuAction()->text(), QString("&Edit"));
    const QList<QAction*> bar = f.menuBar()->actions();
    QCOMPARE(bar.indexOf(f.EditMenu()->menuAction()), 1);  // between File and Data
    QCOMPARE(bar[2]->text(), QString("Da&ta"));
    QCOMPARE(f.UndoAction()->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(f.RedoAction()->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    QVERIFY(!f.UndoAction()->isEnabled());
    QVERIFY(!f.isWindowModified());
    std::vector<TProjectState> states{TakeState(f.Project())};

    korva::testing_shell::DataCommand(f, "&Water Table");
    auto* water = TfrmWaterDepth::Instance();
    water->Depth()->setFocus();
    water->Depth()->selectAll();
    QTest::keyClicks(water->Depth(), "15");
    QVERIFY(f.isWindowModified());  // typed: the change mark shows at once
    korva::testing_shell::DataCommand(f, "&Drilled-Shaft Properties");  // the water table is stored
    states.push_back(TakeState(f.Project()));
    QCOMPARE(f.Project().data.WTD, 15.0);
    auto* shaft = TfrmShaftpeneta::Instance();
    for (auto [field, text] : {std::pair{shaft->Ratio(), "2"}, std::pair{shaft->BellAngle(), "45"}}) {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, text);
    }
    QCOMPARE(UndoCaption(f), QString("&Undo Drilled-Shaft Properties"));
    states.push_back(TakeState(f.Project()));
    QCOMPARE(f.Project().data.RATIO, 2.0);

    korva::testing_shell::SubmenuCommand(f, "Da&ta", "&Units", "&SI Units (kN, m)")->trigger();
    QCOMPARE(UndoCaption(f), QString("&Undo Units: SI"));
    states.push_back(TakeState(f.Project()));
    QCOMPARE(shaft->MinDiameter()->EditLabel()->text(), QString("Minimum Shaft Diameter, B, to be Considered (m)"));

    korva::testing_shell::DataCommand(f, "Soil &Layer Data");
    auto* soil = TDlgSoilLayers::Instance();
    QVERIFY(soil);
    soil->askYesNo = [](const QString&) { return true; };
    const int layers = f.Project().tables.D.RowCount();
    soil->SetFocusLayer(1);
    soil->DeleteLayer();
    QCOMPARE(f.Project().tables.D.RowCount(), layers - 1);
    QCOMPARE(UndoCaption(f), QString("&Undo Delete Layer 2"));
    states.push_back(TakeState(f.Project()));
    QCOMPARE(f.History().Stack().count(), 4);

    // Each state and the fields of the open dialogs.
    auto check = [&](std::size_t k) {
      QVERIFY2(TakeState(f.Project()) == states[k], qPrintable(QString("state %1").arg(k)));
      QCOMPARE(soil->LayerCount(), f.Project().tables.D.RowCount());
      const bool si = k >= 3;
      QCOMPARE(shaft->MinDiameter()->EditLabel()->text().endsWith(si ? "(m)" : "(ft)"), true);
      QCOMPARE(shaft->Ratio()->text(), QString(k >= 2 ? "2" : "0"));
      QCOMPARE(water->Depth()->text(), shaft->Ratio()->FormatNumber(f.Project().data.WTD));
      QVERIFY(f.ShowOutput());  // the results of the run are untouched
      QVERIFY(entryEnabled(f, "Ultimate &Skin Friction vs Depth"));
    };

    // Undo through the menu, then the keys (the focus on a button of the layer dialog).
    f.UndoAction()->trigger();
    check(3);
    QCOMPARE(UndoCaption(f), QString("&Undo Units: SI"));
    QCOMPARE(f.RedoAction()->text(), QString("&Redo Delete Layer 2"));
    soil->CloseButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    check(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    check(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    check(0);
    QVERIFY(!f.UndoAction()->isEnabled());
    QVERIFY(!f.isWindowModified());  // back to the project as opened (and saved by the run)
    QVERIFY(!f.DataChanged());

    // Redo with both keys and the menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    check(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    check(2);
    f.RedoAction()->trigger();
    f.RedoAction()->trigger();
    check(4);
    QVERIFY(!f.RedoAction()->isEnabled());
    QVERIFY(f.isWindowModified());

    // Saving marks the clean step: undoing back to it is "unchanged", no question asked.
    QVERIFY(f.FileSave());
    QVERIFY(!f.isWindowModified());
    f.UndoAction()->trigger();
    QVERIFY(f.isWindowModified());
    f.RedoAction()->trigger();
    QVERIFY(!f.isWindowModified());
    int asked = 0;
    f.askYesNoCancel = [&asked](const QString&) { ++asked; return int(QMessageBox::No); };
    QVERIFY(f.QuerySaveChanges());
    QCOMPARE(asked, 0);

    // Opening a project forgets the history.
    f.OpenFileName(dir.filePath("example.kv8d"), 1);
    QVERIFY(!f.UndoAction()->isEnabled());
    QVERIFY(!f.RedoAction()->isEnabled());
    f.HideAll();
  }

  static bool entryEnabled(TMainForm& f, const QString& caption) {
    for (QAction* a : f.GraphicsMenu()->actions())
      if (a->text() == caption) return a->isEnabled();
    return false;
  }

  // The elevation view shows the shaft as the dialog that lost the activation to it stored
  // it: a bell typed into the shaft properties is drawn at once, and taken away again.
  void elevationViewFollowsTheDialogItActivatesFrom() {
    using namespace korva::dialogs;
    QTemporaryDir dir;
    TMainForm f;
    openExample(dir, f);
    f.resize(1100, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto* mdi = f.findChild<QMdiArea*>();
    korva::testing_shell::MenuCommand(f, "&Computation", "&View Shaft Elevation")->trigger();
    auto* view = korva::results::TDlgSideView::Find(mdi);
    QVERIFY(view && !view->Geometry().HasBell);
    auto* viewWindow = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    korva::testing_shell::DataCommand(f, "&Drilled-Shaft Properties");
    auto* shaft = TfrmShaftpeneta::Instance();
    for (const char* ratio : {"2", "0"}) {
      mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(shaft->parentWidget()));
      for (auto [field, text] : {std::pair{shaft->Ratio(), ratio}, std::pair{shaft->BellAngle(), "45"}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
      }
      mdi->setActiveSubWindow(viewWindow);  // as a click on the view does
      QTRY_COMPARE(view->Geometry().HasBell && view->Geometry().Data.back().BottomRight.x > 1.6, ratio[0] == '2');
    }
    // The view draws a design-load project's shaft to the last layer and leaves its length 0.
    f.Project().data.PD = 0;
    f.Project().data.LPD = 300;
    view->Rebuild();
    QCOMPARE(f.Project().data.PD, 0.0);
    QVERIFY(!view->Geometry().Empty());
    f.HideAll();
  }

  // Closing a maximised graph: the window that comes forward takes the maximised place, the
  // others stay whole inside the area. The Window menu lists the plain captions, without a
  // graph's pointer read-out.
  void closingAMaximisedGraphKeepsTheOthersUsable() {
    QTemporaryDir dir;
    TMainForm f;
    QVERIFY(runExampleShown(dir, f));
    auto* mdi = f.findChild<QMdiArea*>();
    toolButtons(f, "t-z curves").first()->trigger();
    toolButtons(f, "Load vs. Settlement").first()->trigger();
    toolButtons(f, "Combined Plot (Ultimate)").first()->trigger();
    QMdiSubWindow* combined = mdi->activeSubWindow();
    QVERIFY(combined->isMaximized());
    korva::testing_shell::MenuCommand(f, "&Computation", "&View Shaft Elevation")->trigger();
    QMdiSubWindow* elevation = mdi->activeSubWindow();

    // Read-outs in the titles: the Window menu shows the captions alone.
    auto* side = qobject_cast<korva::results::TDlgSideView*>(elevation->widget());
    QTest::mouseMove(side, side->rect().center());
    QVERIFY(side->windowTitle().contains("Depth: "));
    auto* graph = qobject_cast<korva::results::TPlotForm*>(combined->widget());
    mdi->setActiveSubWindow(combined);
    QTest::mouseMove(graph, graph->rect().center() + QPoint(20, 20));
    QVERIFY(graph->windowTitle().contains(" X: "));
    QMenu* window = nullptr;
    for (QAction* top : f.menuBar()->actions())
      if (top->text() == "&Window") window = top->menu();
    QVERIFY(window);
    emit window->aboutToShow();
    QStringList listed;
    for (QAction* a : window->actions())
      if (a->isVisible() && a->text().startsWith('&') && a->text().at(1).isDigit()) listed << a->text().section(' ', 1);
    QCOMPARE(listed.size(), 4);
    for (const QString& caption : listed) {
      QVERIFY2(!caption.contains(" X: ") && !caption.contains("Depth: "), qPrintable(caption));
      QVERIFY(caption == "Elevation View" || caption == QString::fromStdString(f.Graphs()[korva::results::kPltCombine].Caption) ||
              caption == QString::fromStdString(f.Graphs()[korva::results::kPltTz].Caption) ||
              caption == QString::fromStdString(f.Graphs()[korva::results::kPltAxial].Caption));
    }

    mdi->setActiveSubWindow(combined);
    QVERIFY(combined->isMaximized());
    combined->close();
    QTRY_VERIFY(!mdi->subWindowList().contains(combined));
    QMdiSubWindow* next = mdi->activeSubWindow();
    QVERIFY(next);
    QTRY_VERIFY(next->isMaximized());
    const QRect room = mdi->viewport()->rect();
    for (QMdiSubWindow* w : mdi->subWindowList()) {
      if (w == next && w->minimumSize() != w->maximumSize()) {
        QVERIFY2(w->isMaximized(), qPrintable(w->windowTitle()));
      } else {
        QVERIFY2(room.contains(w->geometry()), qPrintable(w->windowTitle()));
        QVERIFY2(w->widget()->width() >= 200 && w->widget()->height() >= 150, qPrintable(w->windowTitle()));
      }
    }
    f.HideAll();
  }
};

QTEST_MAIN(MainFormTest)
#include "test_main_form.moc"
