// Grid table component and the project's tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid_table.h"
#include "project_tables.h"

using namespace korva::project;

namespace {

constexpr double kFtPerM = 3.280839895;

// Runs f and returns the what() text of an exception of type E thrown from it, or the marker text
// when f returns normally; exceptions of any other type pass through, so a wrong exception type
// fails the test instead of matching.
template <class E, class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<no exception>";
}

// Records OnCellChange calls of a table.
struct CellLog {
  // (column, row) pairs, in the order OnCellChange was called.
  std::vector<std::pair<int, int>> calls;
  // Replaces any earlier OnCellChange handler; the handler captures this, so the log must outlive
  // every write made while it is hooked.
  void Hook(TGridTable& t) {
    t.OnCellChange = [this](int c, int r) { calls.emplace_back(c, r); };
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Table basics and row groups

TEST(GridTable, NewTableDefaultsAndOwnerUnits) {
  // A table built with no owner starts with MinRows 1, MaxRows 0, row group 1, no rows, units 1
  // and ID 0.
  TGridTable t;
  EXPECT_EQ(t.MinRows(), 1);
  EXPECT_EQ(t.MaxRows(), 0);
  EXPECT_EQ(t.RowGroup(), 1);
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_EQ(t.Units(), 1);
  EXPECT_EQ(t.ID(), 0);

  t.SetUnits(2);
  // A table given an owner takes the owner's units when it is built, here 2.
  TGridTable child(&t);
  EXPECT_EQ(child.Units(), 2);
}

TEST(GridTable, RowCountRowGroupAndMinRowsWrites) {
  TGridTable t;
  t.AddColumn<TEnumColumn>();
  t.AddColumn<TIntColumn>();
  t.AddColumn<TFloatColumn>();
  t.AddColumn<TTableColumn>();
  t.AddColumn<TStringColumn>();
  // SetRowCount resizes every column to the same count, whatever the column's kind.
  t.SetRowCount(3);
  for (int c = 0; c < t.ColCount(); ++c) EXPECT_EQ(t.GetColumn(c).Count(), 3);

  // A negative count is clamped to zero rows rather than rejected, after which no cell exists.
  t.SetRowCount(-3);
  EXPECT_EQ(t.RowCount(), 0);
  for (int c = 0; c < t.ColCount(); ++c) EXPECT_EQ(t.GetColumn(c).Count(), 0);
  EXPECT_FALSE(t.CellExists(0, 0));

  // A row group of 0 is stored as 1, so a group always holds at least one row.
  t.SetRowGroup(0);
  EXPECT_EQ(t.RowGroup(), 1);

  // Zero is rejected with EGridError, and the earlier minimum of 1 stays.
  EXPECT_EQ(MessageOf<EGridError>([&] { t.SetMinRows(0); }), "Value must be greater than 0");
  EXPECT_EQ(t.MinRows(), 1);

  // A column added later receives the table's rows; a partial last group keeps the count.
  t.SetRowGroup(2);
  t.SetRowCount(3);
  // AddColumn returns a reference to the new column.
  auto& late = t.AddColumn<TIntColumn>();
  EXPECT_EQ(late.Count(), 3);
}

TEST(GridTable, RowGroupsInsertAndDeleteWholeGroups) {
  TGridTable t;
  auto& c = t.AddColumn<TIntColumn>();
  // New rows take the column default -1, so inserted rows stand apart from the values 0..5 written
  // next.
  c.SetDefault(-1);
  t.SetRowGroup(2);
  t.SetRowCount(6);
  for (int r = 0; r < 6; ++r) c.SetIntValue(r, r);
  int major = 0;
  // Counts structural changes: one for the insert and one for the delete, checked as 2 below.
  t.OnMajorChange = [&] { ++major; };

  t.InsertRowGroup(3);  // group of row 3 starts at row 2
  std::vector<int> got;
  for (int r = 0; r < t.RowCount(); ++r) got.push_back(c.GetIntValue(r));
  // The two inserted rows hold the default, and the old rows 2..5 move down by two.
  EXPECT_EQ(got, (std::vector<int>{0, 1, -1, -1, 2, 3, 4, 5}));

  // After the insert, rows 4 and 5 hold the old values 2 and 3, so those values are the ones
  // removed.
  t.DeleteRowGroup(5);  // rows 4 and 5
  got.clear();
  for (int r = 0; r < t.RowCount(); ++r) got.push_back(c.GetIntValue(r));
  EXPECT_EQ(got, (std::vector<int>{0, 1, -1, -1, 4, 5}));

  std::vector<int> labels;
  // GroupNumber is 1-based: with groups of 2, row r gives r / 2 + 1.
  for (int r = 0; r < t.RowCount(); ++r) labels.push_back(t.GroupNumber(r));
  EXPECT_EQ(labels, (std::vector<int>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(major, 2);

  // Appends one whole group, 6 -> 8 rows here, filled with the default.
  t.AddRowGroup();
  EXPECT_EQ(t.RowCount(), 8);
  EXPECT_EQ(c.GetIntValue(7), -1);

  // Row 9 is past the 8 rows, and deleting at row 8 or row -1 is likewise out of range, so each
  // call throws EListError.
  EXPECT_THROW(t.InsertRowGroup(9), EListError);
  EXPECT_THROW(t.DeleteRowGroup(8), EListError);
  EXPECT_THROW(t.DeleteRowGroup(-1), EListError);
}

TEST(GridTable, SameGroupColumnSetsWholeGroupWithEventPerRow) {
  TGridTable t;
  t.AddColumn<TIntColumn>();
  auto& shared = t.AddColumn<TFloatColumn>();
  // A same-group column keeps one value per group, so writing any row of the group writes all of
  // its rows.
  shared.SetSameGroup(true);
  t.SetRowGroup(2);
  t.SetRowCount(4);
  CellLog log;
  log.Hook(t);

  // Row 3 is in the group of rows 2 and 3, so both rows change and OnCellChange fires once per
  // row, lower row first; row 1, in the other group, keeps 0.
  t.SetFloatValue(1, 3, 7.5);
  EXPECT_EQ(t.GetFloatValue(1, 2), 7.5);
  EXPECT_EQ(t.GetFloatValue(1, 3), 7.5);
  EXPECT_EQ(t.GetFloatValue(1, 1), 0.0);
  EXPECT_EQ(log.calls, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
}

TEST(GridTable, BadIndicesAndWrongKindsThrow) {
  TGridTable t;
  t.AddColumn<TIntColumn>();
  // The hidden string column still counts for column indices and ColCount but not for
  // VisibleColumn.
  t.AddColumn<TStringColumn>().SetVisible(false);
  t.SetRowCount(2);

  // Reading or writing a cell as the wrong kind throws EInvalidCast, and so do GetDataValue on a
  // non-table column and Col<T> with a mismatched kind.
  EXPECT_EQ(MessageOf<EInvalidCast>([&] { t.GetFloatValue(0, 0); }), "Data of wrong type");
  EXPECT_THROW(t.SetFloatValue(0, 0, 1.0), EInvalidCast);
  EXPECT_THROW(t.GetIntValue(1, 0), EInvalidCast);
  EXPECT_THROW(t.GetDataValue(0, 0), EInvalidCast);
  EXPECT_THROW(t.Col<TFloatColumn>(0), EInvalidCast);

  // Column indices ColCount and -1, and a row equal to RowCount, are out of range.
  EXPECT_THROW(t.GetIntValue(2, 0), EListError);
  EXPECT_THROW(t.GetIntValue(-1, 0), EListError);
  EXPECT_THROW(t.GetIntValue(0, 2), EListError);
  EXPECT_THROW(t.SetStringValue(1, -1, "x"), EListError);
  EXPECT_THROW(t.GetData(0, 5), EListError);
  EXPECT_THROW(t.DeleteColumn(3), EListError);
  EXPECT_THROW(t.GetColumn(0).GetDisplayHeadings(0), EListError);

  EXPECT_EQ(t.VisibleColCount(), 1);
  // VisibleColumn counts visible columns only: index 0 is column 0, and index 1 has no match
  // because column 1 is hidden.
  EXPECT_EQ(&t.VisibleColumn(0), &t.GetColumn(0));
  EXPECT_EQ(MessageOf<EListError>([&] { t.VisibleColumn(1); }), "Index out of bounds");

  // CellExists answers false for out-of-range indices instead of throwing.
  EXPECT_TRUE(t.CellExists(1, 1));
  EXPECT_FALSE(t.CellExists(1, 2));
  EXPECT_FALSE(t.CellExists(2, 0));
}

TEST(GridTable, CellHandleFollowsItsRow) {
  TGridTable t;
  t.AddColumn<TFloatColumn>();
  t.SetRowCount(2);
  // The reference returned by GetData stays usable across InsertRowGroup and tracks its row.
  TData& d = t.GetData(0, 1);
  d.SetFloat(4.25);
  // Inserting a one-row group at row 0 moves this cell from row 1 to row 2.
  t.InsertRowGroup(0);
  EXPECT_EQ(d.Row(), 2);
  EXPECT_EQ(d.Float(), 4.25);
  EXPECT_EQ(d.Value(), "4.25");
  // SetValue parses text like text entry does, so "2*3" stores 6.0.
  d.SetValue("2*3");
  EXPECT_EQ(t.GetFloatValue(0, 2), 6.0);
  // The cell keeps its column's float kind, so reading it as an integer throws.
  EXPECT_THROW(d.Int(), EInvalidCast);
}

// ---------------------------------------------------------------------------------------
// Text entry

struct EntryCase {
  // Text handed to SetStringValue.
  const char* text;
  // Value passed to SetWindowOpen; the range and integer checks apply only when it is true.
  bool window;
  int expected;           // stored value when no error
  const char* error;      // EAssignError message, or nullptr
};

TEST(GridTableEntry, IntegerColumnChecksOnlyWithWindow) {
  // With the window open, fractions and values outside 0..100 are rejected, though "3.00000000001"
  // passes as 3. Without it, fractions round to the nearest integer with ties to even (2.5 -> 2,
  // 3.5 -> 4) and range is not checked, yet blank text and values beyond int range still fail.
  const EntryCase cases[] = {
      {"2.5", true, 0, "Entry must be an integer."},
      {"2.5", false, 2, nullptr},  // ties to even
      {"3.5", false, 4, nullptr},
      {"3.00000000001", true, 3, nullptr},
      {"101", true, 0, "Entry must be between 0 and 100."},
      {"-1", true, 0, "Entry must be between 0 and 100."},
      {"101", false, 101, nullptr},
      {"", false, 0, "Entry cannot be blank."},
      {"1e12", false, 0, "Entry must be between -2147483648 and 2147483647."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.window ? " with window" : " without window"));
    // A fresh table per case, so each failure is checked against the starting value 0.
    TGridTable t;
    auto& col = t.AddColumn<TIntColumn>();
    col.SetMinimum(0);
    col.SetMaximum(100);
    t.SetRowCount(1);
    t.SetWindowOpen(c.window);
    if (c.error) {
      EXPECT_EQ(MessageOf<EAssignError>([&] { t.SetStringValue(0, 0, c.text); }), c.error);
      // A rejected entry leaves the stored value untouched.
      EXPECT_EQ(t.GetIntValue(0, 0), 0);
    } else {
      t.SetStringValue(0, 0, c.text);
      EXPECT_EQ(t.GetIntValue(0, 0), c.expected);
    }
  }
}

TEST(GridTableEntry, EnumerationSameValueRaisesNoEvent) {
  TGridTable t;
  auto& e = t.AddColumn<TEnumColumn>();
  e.SetNames({"a", "b", "c"});
  t.SetRowCount(1);
  // Written before the log is hooked, so this write is not recorded.
  t.SetIntValue(0, 0, 3);
  CellLog log;
  log.Hook(t);

  // Text equal to the stored 3 is not treated as a change, so no event fires.
  t.SetStringValue(0, 0, "3");
  EXPECT_TRUE(log.calls.empty());
  t.SetStringValue(0, 0, "7");  // not compared with the number of choices
  EXPECT_EQ(t.GetIntValue(0, 0), 7);
  EXPECT_EQ(log.calls.size(), 1u);

  // Fractions and values beyond int range are rejected here with a message that differs from the
  // integer column's.
  for (const char* bad : {"2.5", "1e10"})
    EXPECT_EQ(MessageOf<EAssignError>([&] { t.SetStringValue(0, 0, bad); }), "Value must be an integer.") << bad;
  EXPECT_EQ(MessageOf<EAssignError>([&] { t.SetStringValue(0, 0, ""); }), "Entry cannot be blank.");
  // The failed entries left the 7 in place.
  EXPECT_EQ(t.GetStringValue(0, 0), "7");
}

TEST(GridTableEntry, RealTextAndNestedColumns) {
  TGridTable t;
  t.AddColumn<TFloatColumn>();
  t.AddColumn<TStringColumn>().SetDefault("none");
  t.AddColumn<TTableColumn>();
  t.SetRowCount(1);

  // Float columns evaluate arithmetic text: "1/3" is stored at full precision, while the text form
  // shows 8 decimals.
  t.SetStringValue(0, 0, "1/3");
  EXPECT_DOUBLE_EQ(t.GetFloatValue(0, 0), 1.0 / 3.0);
  EXPECT_EQ(t.GetStringValue(0, 0), "0.33333333");
  // An incomplete expression throws and keeps the previous value.
  EXPECT_THROW(t.SetStringValue(0, 0, "1+"), EAssignError);
  EXPECT_DOUBLE_EQ(t.GetFloatValue(0, 0), 1.0 / 3.0);

  EXPECT_EQ(t.GetStringValue(1, 0), "none");
  // String columns store text exactly as given, spaces included.
  t.SetStringValue(1, 0, " 12 x ");
  EXPECT_EQ(t.GetStringValue(1, 0), " 12 x ");

  // Text written to a nested-table column is dropped without error and reads back as empty.
  EXPECT_NO_THROW(t.SetStringValue(2, 0, "anything"));
  EXPECT_EQ(t.GetStringValue(2, 0), "");
}

// ---------------------------------------------------------------------------------------
// Units and headings

TEST(GridTableUnits, RealColumnConvertsOnceAndBack) {
  TGridTable t;
  auto& len = t.AddColumn<TFloatColumn>();
  // Only a column with a units string converts; the second column has none and keeps 10.
  len.SetUnitsString("L2");
  t.AddColumn<TFloatColumn>();  // dimensionless
  t.SetRowCount(1);
  t.SetFloatValue(0, 0, 10.0);
  t.SetFloatValue(1, 0, 10.0);
  int major = 0;
  t.OnMajorChange = [&] { ++major; };

  // Switching to units 2 divides the L2 value by kFtPerM: 10 -> 3.048. Setting 2 a second time
  // converts nothing and raises no second major change.
  t.SetUnits(2);
  EXPECT_NEAR(t.GetFloatValue(0, 0), 10.0 / kFtPerM, 1e-12);
  EXPECT_NEAR(t.GetFloatValue(0, 0), 3.048, 1e-9);
  EXPECT_EQ(t.GetFloatValue(1, 0), 10.0);
  t.SetUnits(2);
  EXPECT_NEAR(t.GetFloatValue(0, 0), 3.048, 1e-9);
  EXPECT_EQ(major, 1);

  // Switching back multiplies by the same factor, returning 10 within rounding.
  t.SetUnits(1);
  EXPECT_NEAR(t.GetFloatValue(0, 0), 10.0, 1e-12);
}

TEST(GridTableUnits, HeadingShowsUnitsOnLastLine) {
  TGridTable t;
  auto& depth = t.AddColumn<TFloatColumn>();
  depth.SetHeading({"Depth at Bottom", "of each Layer"});
  depth.SetUnitsString("L2");
  auto& plain = t.AddColumn<TFloatColumn>();
  plain.SetHeading({"Ratio"});
  auto& hidden = t.AddColumn<TIntColumn>();
  hidden.SetHeading({"a", "b", "c"});
  hidden.SetVisible(false);

  EXPECT_EQ(depth.GetDisplayHeadings(0), "Depth at Bottom");
  // The units text, "(ft)" plus two spaces, is added only to the last heading line, and a column
  // without a units string shows its heading unchanged.
  EXPECT_EQ(depth.GetDisplayHeadings(1), "of each Layer (ft)  ");
  EXPECT_EQ(plain.GetDisplayHeadings(0), "Ratio");
  t.SetUnits(2);
  EXPECT_EQ(depth.GetDisplayHeadings(1), "of each Layer (m)  ");
  // HeadingRows is the largest line count among visible columns: 2 while the three-line column is
  // hidden, 3 once it is shown.
  EXPECT_EQ(t.HeadingRows(), 2);
  hidden.SetVisible(true);
  EXPECT_EQ(t.HeadingRows(), 3);
}

// ---------------------------------------------------------------------------------------
// Top-depth pairs

class TopDepthPair : public ::testing::Test {
 protected:
  void SetUp() override {
    // Column 0 holds layer tops paired with float column 1, which holds bottoms.
    t.AddColumn<TFloatColumn>().SetTopDepth(true);
    t.AddColumn<TFloatColumn>();
    t.SetRowCount(3);
    for (int r = 0; r < 3; ++r) t.SetFloatValue(1, r, 10.0 * (r + 1));  // bottoms 10, 20, 30
  }
  // Reads column c of every row as floats.
  std::vector<double> Column(int c) const {
    std::vector<double> v;
    for (int r = 0; r < t.RowCount(); ++r) v.push_back(t.GetFloatValue(c, r));
    return v;
  }
  TGridTable t;
};

TEST_F(TopDepthPair, SettingEitherSideKeepsLayersContinuous) {
  // Each top is the previous row's bottom and the first top is 0, giving 0, 10, 20.
  EXPECT_EQ(Column(0), (std::vector<double>{0, 10, 20}));
  t.SetFloatValue(0, 2, 25);  // the top of row 2 moves the bottom of row 1
  EXPECT_EQ(Column(1), (std::vector<double>{10, 25, 30}));
}

TEST_F(TopDepthPair, DeletingMiddleRowJoinsNeighbours) {
  // Removing the 10-20 layer makes row 2's top the bottom of row 0, leaving layers 0-10 and 10-30.
  t.DeleteRowGroup(1);
  EXPECT_EQ(Column(0), (std::vector<double>{0, 10}));
  EXPECT_EQ(Column(1), (std::vector<double>{10, 30}));
}

TEST_F(TopDepthPair, InsertedRowStartsAtPreviousBottom) {
  // The new row takes the previous bottom, 10, as both top and bottom, so it has zero thickness.
  t.InsertRowGroup(1);
  EXPECT_EQ(Column(0), (std::vector<double>{0, 10, 10, 20}));
  EXPECT_EQ(Column(1), (std::vector<double>{10, 10, 20, 30}));
}

TEST(GridTableTopDepth, NextColumnMustBeReal) {
  TGridTable t;
  t.AddColumn<TFloatColumn>().SetTopDepth(true);
  t.AddColumn<TIntColumn>();
  // SetTopDepth accepts an int column after it; the pairing is checked only when rows are sized,
  // so SetRowCount throws.
  EXPECT_EQ(MessageOf<EGridError>([&] { t.SetRowCount(1); }),
            "If column if a topdepth then the next column must be a float column");
}

// ---------------------------------------------------------------------------------------
// Nested tables and the registry

namespace {

// Two templates and a layer-like table whose column 0 selects among them.
class NestedFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates register under identifiers 9001 and 9002; column 0's three choices map to
    // template entries 0..2, and the third names 9999, which no table holds.
    tmplA.SetCaption("A");
    tmplA.SetMinRows(2);
    tmplA.AddColumn<TFloatColumn>().SetUnitsString("L2");
    tmplA.AddColumn<TIntColumn>().SetDefault(1);
    tmplA.SetIdentifier(9001);
    tmplB.SetCaption("B");
    tmplB.AddColumn<TStringColumn>();
    tmplB.SetIdentifier(9002);

    owner.AddColumn<TEnumColumn>().SetNames({"a", "b", "missing"});
    auto& nested = owner.AddColumn<TTableColumn>();
    // The nested column holds one template entry per choice of column 0.
    ASSERT_EQ(nested.Templates().Count(), 3);
    nested.Templates().Set(0, {true, 9001});
    nested.Templates().Set(1, {true, 9002});
    nested.Templates().Set(2, {true, 9999});
    // Each new row gets a copy of the template for its type.
    owner.SetRowCount(2);
  }
  TTableColumn& Nested() { return owner.Col<TTableColumn>(1); }
  TGridTable tmplA, tmplB, owner;
};

// Raises the shared counter when built and lowers it when destroyed, so tests can see when the
// table frees a row object.
struct Counted : TRowObject {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

}  // namespace

TEST_F(NestedFixture, TypeSelectsFreshCopyOfTemplate) {
  // Row 1 has type 1, so its nested table copies A: its caption, its MinRows of 2 rows, its int
  // default 1, and ID 2, the row number plus one.
  TGridTable* first = owner.GetDataValue(1, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Caption(), "A");
  EXPECT_EQ(first->ID(), 2);
  EXPECT_EQ(first->RowCount(), 2);
  EXPECT_EQ(first->GetIntValue(1, 1), 1);
  // The button caption is the nested ID, a colon and the caption.
  EXPECT_EQ(Nested().GetButtonCaption(1), "2: A");

  // Changing the type replaces the nested table with a fresh copy of B, while the ID still follows
  // the row.
  owner.SetIntValue(0, 1, 2);
  TGridTable* second = owner.GetDataValue(1, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption(), "B");
  EXPECT_EQ(second->ColCount(), 1);
  EXPECT_EQ(second->ID(), 2);
  EXPECT_EQ(second->RowCount(), 1);

  // Back to type 1: the values entered before are gone.
  owner.SetIntValue(0, 1, 1);
  owner.GetDataValue(1, 1)->SetFloatValue(0, 0, 5.0);
  // Text equal to the current type replaces nothing, so 5.0 survives; switching to 2 and back to 1
  // discards it.
  owner.SetStringValue(0, 1, "1");  // same type: nothing replaced
  EXPECT_EQ(owner.GetDataValue(1, 1)->GetFloatValue(0, 0), 5.0);
  owner.SetIntValue(0, 1, 2);
  owner.SetIntValue(0, 1, 1);
  EXPECT_EQ(owner.GetDataValue(1, 1)->GetFloatValue(0, 0), 0.0);
}

TEST_F(NestedFixture, UnresolvedTemplateLeavesRowEmpty) {
  // Type 3 names identifier 9999, which no table holds, and 0, 4 and -5 fall outside the entries;
  // each leaves no nested table, a caption with nothing after "1: ", and a null ButtonClick.
  for (int type : {3, 0, 4, -5}) {
    owner.SetIntValue(0, 0, type);
    EXPECT_EQ(owner.GetDataValue(1, 0), nullptr) << type;
    EXPECT_EQ(Nested().GetButtonCaption(0), "1: ") << type;
    EXPECT_EQ(Nested().ButtonClick(0), nullptr);
  }
}

TEST_F(NestedFixture, InitRowFallbackAndFailingSetRow) {
  int alive = 0;
  std::vector<int> initTypes;
  // Called when no template resolves for the row's type; the object it stores in obj becomes the
  // row's object in place of a nested table.
  owner.OnInitRow = [&](TGridTable&, int col, int, int type, std::unique_ptr<TRowObject>& obj) {
    EXPECT_EQ(col, 1);
    initTypes.push_back(type);
    obj = std::make_unique<Counted>(&alive);
  };
  owner.OnGetButtonCaption = [](TGridTable&, int, int, TRowObject*, std::string& cap) { cap = "custom"; };
  // Type 3 does not resolve, so OnInitRow runs; GetDataValue stays null, while GetObjValue returns
  // the new object.
  owner.SetIntValue(0, 0, 3);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(owner.GetDataValue(1, 0), nullptr);
  EXPECT_NE(Nested().GetObjValue(0), nullptr);
  // OnGetButtonCaption supplies the text after "1: ".
  EXPECT_EQ(Nested().GetButtonCaption(0), "1: custom");
  EXPECT_EQ(initTypes, std::vector<int>{3});

  owner.OnSetRow = [](TGridTable&, int, TRowObject*, int) { throw std::runtime_error("refused"); };
  // The exception from OnSetRow reaches the caller.
  EXPECT_THROW(owner.SetIntValue(0, 1, 3), std::runtime_error);
  EXPECT_EQ(alive, 1);  // the refused object is freed, row 0's object stays

  owner.OnSetRow = nullptr;
  // Selecting a type that resolves replaces the custom object and destroys it.
  owner.SetIntValue(0, 0, 1);  // back to a template: the custom object is freed
  EXPECT_EQ(alive, 0);
}

TEST_F(NestedFixture, InsertAndDeleteRenumberNestedTables) {
  // Inserting at row 0 gives the new row its own copy and renumbers every nested ID to row + 1.
  owner.InsertRowGroup(0);
  ASSERT_EQ(owner.RowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    ASSERT_NE(owner.GetDataValue(1, r), nullptr);
    EXPECT_EQ(owner.GetDataValue(1, r)->ID(), r + 1);
  }
  owner.SetIntValue(0, 2, 2);
  // The B table moves up from row 2 to row 1 and takes ID 2.
  owner.DeleteRowGroup(0);
  EXPECT_EQ(owner.GetDataValue(1, 1)->Caption(), "B");
  EXPECT_EQ(owner.GetDataValue(1, 1)->ID(), 2);
  EXPECT_EQ(owner.GetDataValue(1, 0)->ID(), 1);
}

TEST_F(NestedFixture, UnitsAndChangesReachNestedTables) {
  TGridTable* n = owner.GetDataValue(1, 0);
  n->SetFloatValue(0, 0, 10.0);
  // Units set on the owner also convert the nested tables' columns.
  owner.SetUnits(2);
  EXPECT_NEAR(n->GetFloatValue(0, 0), 3.048, 1e-9);
  EXPECT_EQ(n->Units(), 2);
  // A fresh copy made now lives in the owner's unit system.
  owner.SetIntValue(0, 1, 2);
  EXPECT_EQ(owner.GetDataValue(1, 1)->Units(), 2);

  // Setup does not mark the table changed. The owner reports a change when a nested table is
  // marked, and ResetChanged clears the nested flags as well.
  EXPECT_FALSE(owner.Changed());
  n->SetFloatValue(0, 1, 1.0);  // program code does not mark changes
  EXPECT_FALSE(owner.Changed());
  n->SetChanged(true);
  EXPECT_TRUE(owner.Changed());
  owner.ResetChanged();
  EXPECT_FALSE(n->Changed());
  EXPECT_FALSE(owner.Changed());
}

TEST_F(NestedFixture, ChoiceListChangesResizeTemplates) {
  // A new choice appends a template entry with no table, while deleting choice 0 removes the last
  // entry, so entry 0 still resolves to tmplA.
  owner.GetColumn(0).AddEnumStr("d");
  EXPECT_EQ(Nested().Templates().Count(), 4);
  EXPECT_EQ(Nested().Templates().Elements(3), nullptr);
  owner.GetColumn(0).DelEnumStr(0);
  EXPECT_EQ(Nested().Templates().Count(), 3);
  EXPECT_EQ(Nested().Templates().Elements(0), &tmplA);  // entries drop from the end
  EXPECT_THROW(Nested().Templates().Elements(3), EListError);
}

TEST_F(NestedFixture, CreateCopyAndCloneOfTemplates) {
  tmplA.SetRowGroup(2);
  tmplA.SetMaxRows(4);
  tmplA.SetTopLeft("Row");
  // CreateCopy(owner, id, source) carries MaxRows, TopLeft and units strings, but the copy has row
  // group 1 and its own identifier.
  auto copy = TGridTable::CreateCopy(&owner, 7, tmplA);
  EXPECT_EQ(copy->ID(), 7);
  EXPECT_EQ(copy->MaxRows(), 4);
  EXPECT_EQ(copy->TopLeft(), "Row");
  EXPECT_EQ(copy->RowGroup(), 1);
  EXPECT_NE(copy->Identifier(), tmplA.Identifier());
  EXPECT_EQ(copy->Col<TFloatColumn>(0).UnitsString(), "L2");

  // Cloning the nested column pins its templates to the registry positions of now.
  auto copyOfOwner = TGridTable::CreateCopy(nullptr, 1, owner);
  const TGridTableList& pinned = copyOfOwner->Col<TTableColumn>(1).Templates();
  EXPECT_FALSE(pinned.At(0).by_identifier);
  EXPECT_EQ(pinned.Elements(0), &tmplA);
  EXPECT_EQ(pinned.TableIndices(2), -1);
  EXPECT_EQ(copyOfOwner->GetDataValue(1, 0)->Caption(), "A");
}

TEST_F(NestedFixture, SelfReferringTemplateFailsCleanly) {
  owner.SetIntValue(0, 0, 2);
  // Entry 0 now names the owner itself, so selecting type 1 would copy the owner into its own row;
  // the call throws EGridError.
  Nested().Templates().Set(0, {true, owner.Identifier()});
  EXPECT_THROW(owner.SetIntValue(0, 0, 1), EGridError);
}

TEST(GridTableRegistry, SettingIdentifierSwapsWithHolder) {
  TGridTable a, b;
  // Each table gets its own identifier when built and can be found by it.
  const int idA = a.Identifier(), idB = b.Identifier();
  EXPECT_NE(idA, idB);
  EXPECT_EQ(TGridTable::FindByIdentifier(idB), &b);

  // Taking an identifier that another table holds swaps the two tables' identifiers.
  a.SetIdentifier(idB);
  EXPECT_EQ(a.Identifier(), idB);
  EXPECT_EQ(b.Identifier(), idA);
  EXPECT_EQ(TGridTable::FindByIdentifier(idB), &a);

  // A negative identifier is ignored.
  a.SetIdentifier(-4);
  EXPECT_EQ(a.Identifier(), idB);

  const int pos = TGridTable::RegistryIndexOf(&b);
  ASSERT_GE(pos, 0);
  EXPECT_EQ(TGridTable::RegistryAt(pos), &b);
  // Out-of-range positions give null rather than throwing.
  EXPECT_EQ(TGridTable::RegistryAt(-1), nullptr);
  EXPECT_EQ(TGridTable::RegistryAt(TGridTable::RegistryCount()), nullptr);
}

TEST(GridTableRegistry, DestroyedTableLeavesRegistry) {
  int id;
  {
    TGridTable gone;
    id = gone.Identifier();
    EXPECT_EQ(TGridTable::FindByIdentifier(id), &gone);
  }
  // A destroyed table can no longer be found by its identifier.
  EXPECT_EQ(TGridTable::FindByIdentifier(id), nullptr);
}

// ---------------------------------------------------------------------------------------
// Project tables

TEST(ProjectTables, NewProjectHasOneDefaultSandLayer) {
  ProjectTables p;
  // A new project has one layer row: type sand, bottom 0, max side friction 0, and 1.0 in both
  // LRFD columns.
  ASSERT_EQ(p.D.RowCount(), 1);
  EXPECT_EQ(p.D.Caption(), "Soil Layer Data");
  EXPECT_EQ(p.D.GetIntValue(kColSoilType, 0), kSoilSand);
  EXPECT_EQ(p.D.GetFloatValue(kColDepthBottom, 0), 0.0);
  EXPECT_EQ(p.D.GetFloatValue(kColMaxSideFriction, 0), 0.0);
  EXPECT_EQ(p.D.GetFloatValue(kColLrfdSideFriction, 0), 1.0);
  EXPECT_EQ(p.D.GetFloatValue(kColLrfdEndBearing, 0), 1.0);

  // The sand row's nested table has 2 rows and ID 1; every cell is 0 except the method column, 1,
  // and the hidden column, 0.6.
  TGridTable* sand = p.D.GetDataValue(kColLayerData, 0);
  ASSERT_NE(sand, nullptr);
  ASSERT_EQ(sand->RowCount(), 2);
  // Eight columns shown, and the hidden exponent m of the GEC-10 2018 set (default 0.6).
  ASSERT_EQ(sand->ColCount(), 9);
  EXPECT_EQ(sand->VisibleColCount(), 8);
  EXPECT_EQ(sand->ID(), 1);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < sand->ColCount(); ++c) {
      // Int columns are read as integers and the rest as floats, because a read of the wrong kind
      // throws.
      const double v = sand->GetColumn(c).Kind() == ColumnKind::Int ? sand->GetIntValue(c, r)
                                                                     : sand->GetFloatValue(c, r);
      EXPECT_EQ(v, c == kSandMethod ? 1.0 : c == kSandGecM ? 0.6 : 0.0) << "row " << r << " col " << c;
    }
  }
  ASSERT_EQ(p.TblTZDepth.RowCount(), 1);
  EXPECT_EQ(p.TblTZDepth.GetFloatValue(kColTZDepth, 0), 0.0);
  EXPECT_EQ(p.D.GetColumn(kColDepthBottom).GetDisplayHeadings(1), "of each Layer (ft)  ");
  // Filling in the defaults does not mark the project changed.
  EXPECT_FALSE(p.Changed());
}

TEST(ProjectTables, EverySoilTypeCopiesItsTemplate) {
  ProjectTables p;
  // Columns shown, and one hidden input of the GEC-10 2018 set for sand, clay, shale and rock.
  const int columns[kSoilTypeCount] = {8, 5, 5, 7, 5, 7, 7, 3, 3};
  const int hidden[kSoilTypeCount] = {1, 1, 1, 1, 0, 0, 1, 0, 0};
  for (int type = 1; type <= kSoilTypeCount; ++type) {
    SCOPED_TRACE(type);
    // Each type's template is registered under kTemplateIdentifiers[type - 1].
    EXPECT_EQ(TGridTable::FindByIdentifier(kTemplateIdentifiers[type - 1]), &p.Template(type));
    // Each new type replaces row 0's nested table with a copy of that type's template.
    p.D.SetIntValue(kColSoilType, 0, type);
    TGridTable* layer = p.D.GetDataValue(kColLayerData, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->VisibleColCount(), columns[type - 1]);
    EXPECT_EQ(layer->ColCount(), columns[type - 1] + hidden[type - 1]);
    EXPECT_EQ(layer->RowCount(), 2);
    EXPECT_EQ(layer->Caption(), kSoilTypeNames[type - 1]);
  }
  // Template accepts types 1..kSoilTypeCount, so 10 throws.
  EXPECT_THROW(p.Template(10), EListError);
  EXPECT_EQ(p.D.GetColumn(kColSoilType).GetEnumCount(), kSoilTypeCount);
  EXPECT_EQ(p.D.GetColumn(kColSoilType).GetEnumStr(7), "gravelly sand (Rollins et al)");
}

TEST(ProjectTables, UnitSwitchConvertsLayersAndTheirParameters) {
  ProjectTables p;
  p.D.AddRowGroup();
  // A second row, so its depth converts apart from row 0.
  p.D.SetIntValue(kColSoilType, 1, kSoilClay);
  p.D.SetFloatValue(kColDepthBottom, 1, 10.0);
  TGridTable* clay = p.D.GetDataValue(kColLayerData, 1);
  clay->SetFloatValue(kClayUnitWeight, 0, 120.0);  // lbs/ft^3
  clay->SetFloatValue(kClayAlpha, 0, 0.55);        // dimensionless
  clay->SetIntValue(kClayBlowCounts, 0, 12);
  p.TblTZDepth.SetFloatValue(kColTZDepth, 0, 20.0);

  // The project's SetUnits converts the layer table, its nested tables, the TZ depth table and the
  // templates, so later copies are in the new units.
  p.SetUnits(2);
  EXPECT_EQ(p.Units(), 2);
  EXPECT_NEAR(p.D.GetFloatValue(kColDepthBottom, 1), 3.048, 1e-9);
  // The unit weight converts by 0.15708746 per unit, while the dimensionless alpha and the integer
  // blow counts stay as they were.
  EXPECT_NEAR(clay->GetFloatValue(kClayUnitWeight, 0), 120.0 * 0.15708746, 1e-5);  // kN/m^3
  EXPECT_EQ(clay->GetFloatValue(kClayAlpha, 0), 0.55);
  EXPECT_EQ(clay->GetIntValue(kClayBlowCounts, 0), 12);
  EXPECT_NEAR(p.TblTZDepth.GetFloatValue(kColTZDepth, 0), 6.096, 1e-9);
  EXPECT_EQ(p.tblDataClay.Units(), 2);
  EXPECT_EQ(clay->GetColumn(kClayUnitWeight).GetDisplayHeadings(1), "Weight (kN/m^3)  ");

  p.SetUnits(1);
  EXPECT_NEAR(clay->GetFloatValue(kClayUnitWeight, 0), 120.0, 1e-9);
  EXPECT_NEAR(p.D.GetFloatValue(kColDepthBottom, 1), 10.0, 1e-12);
}

TEST(ProjectTables, ChangesPropagateFromParameterTables) {
  ProjectTables p;
  // A changed nested table makes both D and the project report a change, and the project's
  // ResetChanged clears the nested flag.
  p.D.GetDataValue(kColLayerData, 0)->SetChanged(true);
  EXPECT_TRUE(p.D.Changed());
  EXPECT_TRUE(p.Changed());
  p.ResetChanged();
  EXPECT_FALSE(p.Changed());
  EXPECT_FALSE(p.D.GetDataValue(kColLayerData, 0)->Changed());

  // The TZ depth table also counts toward the project's change state.
  p.TblTZDepth.SetChanged(true);
  EXPECT_TRUE(p.Changed());
}

TEST(ProjectTables, ResetToMinimumRestoresDefaults) {
  ProjectTables p;
  p.D.SetIntValue(kColSoilType, 0, kSoilWeakRock);
  p.D.SetFloatValue(kColDepthBottom, 0, 12.0);
  p.D.AddRowGroup();
  p.TblTZDepth.AddRowGroup();
  p.TblTZDepth.SetFloatValue(kColTZDepth, 0, 3.0);

  // Shrinks both tables to one row and restores the new-project defaults: type sand with a fresh
  // sand copy, and depths of 0.
  p.ResetToMinimum();
  ASSERT_EQ(p.D.RowCount(), 1);
  EXPECT_EQ(p.D.GetIntValue(kColSoilType, 0), kSoilSand);
  EXPECT_EQ(p.D.GetFloatValue(kColDepthBottom, 0), 0.0);
  EXPECT_EQ(p.D.GetDataValue(kColLayerData, 0)->Caption(), kSoilTypeNames[0]);
  ASSERT_EQ(p.TblTZDepth.RowCount(), 1);
  EXPECT_EQ(p.TblTZDepth.GetFloatValue(kColTZDepth, 0), 0.0);
}
