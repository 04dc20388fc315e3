// The project's state and its undo history: a state put back gives the project it was taken
// from (every setting, every cell, the layers' parameter tables), and the history records
// one step per change, undoes and redoes them and knows the saved state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <filesystem>
#include <vector>

#include "project_file.h"
#include "project_history.h"

namespace fs = std::filesystem;

namespace korva::project {
namespace {

// Every project file the sources carry: the examples, the verification problems and the
// fixtures (the older layouts too). Projects with settings or sections added later are among
// them, so a state that missed a part of the project shows here.
std::vector<fs::path> ProjectFiles() {
  std::vector<fs::path> files;
  for (const char* dir : {"examples", "examples/verification", "tests/fixtures/golden", "tests/fixtures/project"}) {
    const fs::path d = fs::path(KORVA_SOURCE_DIR) / dir;
    if (!fs::is_directory(d)) continue;
    for (const auto& e : fs::directory_iterator(d)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".kv8d" || ext == ".kvd") files.push_back(e.path());
    }
  }
  return files;
}

int FilterOf(const fs::path& p) {
  if (p.extension() == ".kv8d") return kFilterCurrent;
  return p.filename().string().find("60") != std::string::npos ? kFilter60 : kFilter2012;
}

TEST(ProjectState, PutBackGivesTheProjectItWasTakenFrom) {
  const std::vector<fs::path> files = ProjectFiles();
  ASSERT_GE(files.size(), 6u);
  Project p;
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    ASSERT_TRUE(CreateFromFile(p, f.string(), FilterOf(f)).ok());
    const TProjectState taken = TakeState(p);
    const std::string file = p.data.FileName;
    Project copy;  // the tables are equal; writing the file normalises the copy only
    PutState(copy, taken);
    const std::string text = ProjectFileText(copy);

    // Over a new project, and over the same project switched to the other units with a
    // layer more and the first layer of another soil type.
    p.Create();
    p.data.FileName = "elsewhere.kv8d";
    PutState(p, taken);
    EXPECT_TRUE(TakeState(p) == taken);
    EXPECT_EQ(p.data.FileName, "elsewhere.kv8d");  // the file is not part of a state
    ASSERT_TRUE(CreateFromFile(p, f.string(), FilterOf(f)).ok());
    p.data.SetUnits(p.data.fUnits == 1 ? 2 : 1, p.tables);
    p.tables.D.AddRowGroup();
    p.tables.D.SetIntValue(kColSoilType, 0, p.tables.D.GetIntValue(kColSoilType, 0) == 2 ? 1 : 2);
    EXPECT_FALSE(TakeState(p) == taken);
    PutState(p, taken);
    EXPECT_TRUE(TakeState(p) == taken);
    EXPECT_EQ(ProjectFileText(p), text);
    EXPECT_EQ(p.data.FileName, file);
  }
}

TEST(ProjectState, ComparesEverySettingButTheFile) {
  Project p;
  const TProjectState before = TakeState(p);
  p.data.FileName = "other.kv8d";
  EXPECT_TRUE(TakeState(p) == before);
  p.data.PDSETT[9] = 2;  // the last design-chart settlement, beyond NPOINTPD
  EXPECT_FALSE(TakeState(p) == before);
  p.data.PDSETT[9] = before.data.PDSETT[9];
  p.tables.TblTZDepth.SetFloatValue(kColTZDepth, 0, 7.5);
  EXPECT_FALSE(TakeState(p) == before);
  PutState(p, before);
  EXPECT_DOUBLE_EQ(p.tables.TblTZDepth.GetFloatValue(kColTZDepth, 0), 0.0);
  // A layer's parameter table is part of the state.
  TGridTable* sand = p.tables.D.GetDataValue(kColLayerData, 0);
  ASSERT_NE(sand, nullptr);
  sand->SetFloatValue(kSandUnitWeight, kParamRowBottom, 125.5);
  EXPECT_FALSE(TakeState(p) == before);
  PutState(p, before);
  EXPECT_TRUE(TakeState(p) == before);
}

class HistoryTest : public ::testing::Test {
 protected:
  Project project;
  TProjectHistory history{project};
};

TEST_F(HistoryTest, OneStepPerChangeUndoneAndRedone) {
  QSignalSpy restored(&history, &TProjectHistory::restored);
  QSignalSpy modified(&history, &TProjectHistory::modifiedChanged);
  EXPECT_FALSE(history.Record("Nothing"));  // the project is as it was: no step
  EXPECT_FALSE(history.Modified());
  EXPECT_FALSE(history.Stack().canUndo());

  project.data.WTD = 12;
  project.data.Title = "Pier 4";
  EXPECT_TRUE(history.Record("Water Table"));
  project.data.SetUnits(2, project.tables);  // many values converted: one step
  EXPECT_TRUE(history.Record("Units: SI"));
  project.tables.D.AddRowGroup();
  project.tables.D.SetIntValue(kColSoilType, 1, kSoilClay);
  project.tables.D.SetFloatValue(kColDepthBottom, 1, 20);
  EXPECT_TRUE(history.Record("Add Layer 2"));
  EXPECT_EQ(history.Stack().count(), 3);
  EXPECT_EQ(history.UndoText(), QString("Add Layer 2"));
  EXPECT_TRUE(history.Modified());
  ASSERT_EQ(modified.size(), 1);
  EXPECT_TRUE(modified.first().first().toBool());
  const TProjectState last = TakeState(project);

  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(project.tables.D.RowCount(), 1);
  EXPECT_EQ(project.data.fUnits, 2);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(project.data.fUnits, 1);
  EXPECT_DOUBLE_EQ(project.data.WTD, 12);  // exactly, not converted there and back
  EXPECT_EQ(history.UndoText(), QString("Water Table"));
  EXPECT_EQ(history.RedoText(), QString("Units: SI"));
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(project.data.Title, "New Pile");
  EXPECT_FALSE(history.Undo());
  EXPECT_FALSE(history.Modified());  // back at the start
  EXPECT_EQ(restored.size(), 3);

  while (history.Redo()) {}
  EXPECT_TRUE(TakeState(project) == last);
  EXPECT_EQ(project.tables.D.GetIntValue(kColSoilType, 1), kSoilClay);
  EXPECT_EQ(restored.size(), 6);

  // A change after an undo takes the place of the steps that were undone.
  history.Undo();
  project.data.FST = 3;
  EXPECT_TRUE(history.Record("Factor of Safety (F.S.)"));
  EXPECT_FALSE(history.Stack().canRedo());
  EXPECT_EQ(history.Stack().count(), 3);
}

TEST_F(HistoryTest, TheSavedStateIsUnchanged) {
  project.data.PD = 40;
  history.Record("Drilled Shaft Length");
  history.SetClean();  // saved
  EXPECT_FALSE(history.Modified());
  project.data.PD = 50;
  EXPECT_TRUE(history.Modified());  // changed, not recorded yet
  history.Record("Drilled Shaft Length");
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_FALSE(history.Modified());  // undone back to the saved state
  EXPECT_DOUBLE_EQ(project.data.PD, 40);
  history.Undo();
  EXPECT_TRUE(history.Modified());  // before the saved state
  history.Redo();
  EXPECT_FALSE(history.Modified());

  // Changed and changed back is the saved project, whatever steps lie between: English to SI
  // and back (the conversion gives back the values entered), a value typed and typed back.
  project.data.WTD = 15;
  project.data.ScourDepth = 6;
  project.data.Loads.service = 160;
  history.Record("Water Table");
  history.SetClean();
  project.data.SetUnits(2, project.tables);
  history.Record("Units: SI");
  EXPECT_TRUE(history.Modified());
  project.data.SetUnits(1, project.tables);
  history.Record("Units: English");
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(history.UndoText(), QString("Units: English"));
  project.data.WTD = 16;
  history.Record("Water Table");
  EXPECT_TRUE(history.Modified());
  project.data.WTD = 15;
  history.Record("Water Table");
  EXPECT_FALSE(history.Modified());
  history.Undo();
  EXPECT_TRUE(history.Modified());
  history.Redo();
  EXPECT_FALSE(history.Modified());

  // An entry typed but not stored counts as a change until a record finds none.
  history.MarkPending();
  EXPECT_TRUE(history.Modified());
  EXPECT_FALSE(history.Record("Water Table"));
  EXPECT_FALSE(history.Modified());

  // A new project (or one opened) has nothing to undo and is unchanged.
  project.Create();
  history.Clear();
  EXPECT_FALSE(history.Stack().canUndo());
  EXPECT_FALSE(history.Stack().canRedo());
  EXPECT_FALSE(history.Modified());
}

}  // namespace
}  // namespace korva::project
