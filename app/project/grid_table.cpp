/*
 * Stores a grid of typed columns (enum, integer, float, string and nested-table) owned by a
 * TGridTable, and keeps a process-wide registry of live tables. Cell reads and writes go from the
 * table to the column, which checks bounds and type, turns text into numbers through
 * EvaluateEntry, writes every row that SetRange names and reports each write through CellChanged
 * to the owner's ColumnCellChanged. The table tracks row_count_ and row_group_ and adds or removes
 * rows in every column, and each column keeps its values_ and its TData handles at the same
 * length. Edits to the enum names in column 0 resize the template lists of the table columns
 * through SyncTemplates. A TGridTableList entry names a table either by registry position or by
 * identifier, and both are resolved under the registry mutex.
 */
#include "grid_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "units.h"

namespace korva::project {

namespace {

// Thrown by the base-class typed accessors when a column does not override the kind being
// accessed.
constexpr const char* kWrongType = "Data of wrong type";
constexpr const char* kOutOfBounds = "Index out of bounds";

// Process-wide list of live tables in creation order plus the identifier counter. Never
// destroyed, so tables that outlive static destruction can still leave it.
struct Registry {
  // Guards the table list and the counter, and also every table's identifier_, because Identifier
  // and SetIdentifier lock it too.
  std::mutex mutex;
  std::vector<TGridTable*> tables;
  // Next identifier handed out by the constructor; it only grows, so identifiers are distinct when
  // tables are created.
  int counter = 0;
};

Registry& Reg() {
  // A function-local static, so it is built on first use under the language's thread-safe
  // initialisation.
  static Registry* registry = new Registry;
  return *registry;
}

// Evaluates the text of a numeric entry. Evaluator errors pass unchanged; any other
// conversion failure becomes "<text> is not a valid number.".
double EvaluateEntry(std::string_view text) {
  // Blank text is rejected before the evaluator is called.
  if (text.empty()) throw EAssignError("Entry cannot be blank.");
  double v;
  try {
    v = EvaluateExpression(text);
  } catch (const EAssignError&) {
    throw;
  } catch (const std::exception&) {
    throw EAssignError(std::string(text) + " is not a valid number.");
  }
  // Infinity and NaN results are rejected too, so text can never put a non-finite number into a
  // column.
  if (!std::isfinite(v)) throw EAssignError(std::string(text) + " is not a valid number.");
  return v;
}

// Inclusive range test done on the double before any cast, because casting an out-of-range double
// to int is undefined behaviour.
bool InIntRange(double v) {
  return v >= static_cast<double>(std::numeric_limits<int>::min()) &&
         v <= static_cast<double>(std::numeric_limits<int>::max());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TData

int TData::Row() const {
  // A handle holds no row number; it finds its row by a linear search of its column's handles, so
  // it follows its row when rows are inserted or deleted above it. Not being found becomes
  // EListError.
  int r = base_col_->IndexOfData(this);
  if (r < 0) throw EListError(kOutOfBounds);
  return r;
}
// Each accessor resolves the row and then calls the column's virtual getter or setter, so access
// of the wrong kind throws EInvalidCast from TColumn.
int TData::Int() const { return base_col_->GetIntValue(Row()); }
void TData::SetInt(int value) { base_col_->SetIntValue(Row(), value); }
double TData::Float() const { return base_col_->GetFloatValue(Row()); }
void TData::SetFloat(double value) { base_col_->SetFloatValue(Row(), value); }
TGridTable* TData::Data() const { return base_col_->GetDataValue(Row()); }
std::string TData::Value() const { return base_col_->GetStringValue(Row()); }
void TData::SetValue(std::string_view text) { base_col_->SetStringValue(Row(), text); }

// ---------------------------------------------------------------------------------------
// TColumn

TColumn::TColumn(TGridTable& owner) : owner_(&owner) {}
TColumn::~TColumn() = default;

// Always throws, which is why the base accessors below never reach a return statement.
void TColumn::WrongType() { throw EInvalidCast(kWrongType); }

// Valid rows run from 0 to Count() - 1.
void TColumn::CheckRow(int iRow) const {
  if (iRow < 0 || iRow >= Count()) throw EListError(kOutOfBounds);
}

int TColumn::GetDisplayHeadingCount() const { return static_cast<int>(heading_.size()); }

std::string TColumn::GetDisplayHeadings(int iLine) const {
  if (iLine < 0 || iLine >= static_cast<int>(heading_.size())) throw EListError(kOutOfBounds);
  return heading_[iLine];
}

// Base defaults: the numeric, table and object accessors throw EInvalidCast, and each subclass
// overrides the kinds it stores.
double TColumn::GetFloatValue(int) const { WrongType(); }
void TColumn::SetFloatValue(int, double) { WrongType(); }
int TColumn::GetIntValue(int) const { WrongType(); }
void TColumn::SetIntValue(int, int) { WrongType(); }
TGridTable* TColumn::GetDataValue(int) const { WrongType(); }
TRowObject* TColumn::GetObjValue(int) const { WrongType(); }
// The base string getter returns an empty string after the bounds check, and the setter is a
// bounds-checked no-op.
std::string TColumn::GetStringValue(int iRow) const {
  CheckRow(iRow);
  return {};
}
void TColumn::SetStringValue(int iRow, std::string_view) { CheckRow(iRow); }

// The enum-list operations live on the base class but act only through a downcast to TEnumColumn;
// on any other column the count is 0, the string is empty and edits are ignored.
int TColumn::GetEnumCount() const {
  auto* e = dynamic_cast<const TEnumColumn*>(this);
  return e ? static_cast<int>(e->names_.size()) : 0;
}

std::string TColumn::GetEnumStr(int i) const {
  auto* e = dynamic_cast<const TEnumColumn*>(this);
  if (!e) return {};
  if (i < 0 || i >= static_cast<int>(e->names_.size())) throw EListError(kOutOfBounds);
  return e->names_[i];
}

void TColumn::SetEnumStr(int i, std::string name) {
  auto* e = dynamic_cast<TEnumColumn*>(this);
  if (!e) return;
  if (i < 0 || i >= static_cast<int>(e->names_.size())) throw EListError(kOutOfBounds);
  e->names_[i] = std::move(name);
  // Every edit calls NamesChanged, so the owner can resize its templates and OnNamesChange fires.
  e->NamesChanged();
}

void TColumn::AddEnumStr(std::string name) {
  if (auto* e = dynamic_cast<TEnumColumn*>(this)) {
    e->names_.push_back(std::move(name));
    e->NamesChanged();
  }
}

void TColumn::DelEnumStr(int i) {
  auto* e = dynamic_cast<TEnumColumn*>(this);
  if (!e) return;
  if (i < 0 || i >= static_cast<int>(e->names_.size())) throw EListError(kOutOfBounds);
  e->names_.erase(e->names_.begin() + i);
  e->NamesChanged();
}

void TColumn::ClearEnumStr() {
  if (auto* e = dynamic_cast<TEnumColumn*>(this)) {
    e->names_.clear();
    e->NamesChanged();
  }
}

// The returned reference points to a handle owned by data_ and stays valid until that row is
// deleted.
TData& TColumn::GetData(int iRow) const {
  CheckRow(iRow);
  return *data_[iRow];
}

int TColumn::IndexOfData(const TData* d) const {
  for (size_t i = 0; i < data_.size(); ++i)
    if (data_[i].get() == d) return static_cast<int>(i);
  return -1;
}

int TColumn::GetRowGroup() const { return owner_->RowGroup(); }

// first may equal Count() to append. Values are inserted first through the virtual InsertValues
// and handles second, so a throwing InsertValues leaves data_ untouched. Example: first 2 and
// count 3 on 4 rows creates handles at 2..4, and old rows 2 and 3 move to 5 and 6.
void TColumn::InsertRows(int first, int count) {
  if (first < 0 || first > Count() || count < 0) throw EListError(kOutOfBounds);
  InsertValues(first, count);
  std::vector<std::unique_ptr<TData>> handles;
  for (int k = 0; k < count; ++k) handles.push_back(std::make_unique<TData>(*this));
  data_.insert(data_.begin() + first, std::make_move_iterator(handles.begin()),
               std::make_move_iterator(handles.end()));
}

// The value goes first and then the handle, and the handle's TData is destroyed with it.
void TColumn::DeleteRow(int iRow) {
  CheckRow(iRow);
  DeleteValue(iRow);
  data_.erase(data_.begin() + iRow);
}

// Every stored change is routed to the owner, which may rebuild nested tables and fire
// OnCellChange.
void TColumn::CellChanged(int iRow) { owner_->ColumnCellChanged(*this, iRow); }

// Returns the half-open range of rows a write should touch: iRow alone, or its whole row group
// when same_group_ is set. Example: group 3 and iRow 7 give first = 3 * (7 / 3) = 6, and last =
// min(9, Count()), which is [6, 8) when there are 8 rows.
std::pair<int, int> TColumn::SetRange(int iRow) const {
  if (!same_group_) return {iRow, iRow + 1};
  int g = GetRowGroup();
  int first = g * (iRow / g);
  return {first, std::min(first + g, Count())};
}

// Copies the heading lines and visibility only; a clone starts with no rows until its owner fills
// it in Attach.
void TColumn::CopyBaseTo(TColumn& other) const {
  other.heading_ = heading_;
  other.visible_ = visible_;
}

// ---------------------------------------------------------------------------------------
// TEnumColumn

void TEnumColumn::SetNames(std::vector<std::string> names) {
  // Replaces the whole list and notifies only once.
  names_ = std::move(names);
  NamesChanged();
}

// The owner is told first, so the templates are already resized when the event handler sees the
// column.
void TEnumColumn::NamesChanged() {
  Owner().ColumnNamesChanged(*this);
  if (OnNamesChange) OnNamesChange(*this);
}

int TEnumColumn::GetIntValue(int iRow) const {
  CheckRow(iRow);
  return values_[iRow];
}

// Only cells whose value actually differs are written and reported, so writing the same value
// raises no change event.
void TEnumColumn::SetIntValue(int iRow, int value) {
  CheckRow(iRow);
  auto [first, last] = SetRange(iRow);
  for (int i = first; i < last && i < Count(); ++i) {
    if (values_[i] == value) continue;
    values_[i] = value;
    CellChanged(i);
  }
}

// The text form is the decimal index.
std::string TEnumColumn::GetStringValue(int iRow) const { return std::to_string(GetIntValue(iRow)); }

void TEnumColumn::SetStringValue(int iRow, std::string_view text) {
  CheckRow(iRow);
  double v = EvaluateEntry(text);
  double r = std::nearbyint(v);
  // Accepts values within 1e-10 of an integer: "2.0000000000001" stores 2, while "2.5" is
  // rejected.
  if (std::fabs(v - r) > 1e-10 || !InIntRange(r)) throw EAssignError("Value must be an integer.");
  SetIntValue(iRow, static_cast<int>(r));
}

// Copies the names but not the values; rows added by the new owner start at 1.
std::unique_ptr<TColumn> TEnumColumn::Clone(TGridTable& newOwner) const {
  auto c = std::make_unique<TEnumColumn>(newOwner);
  CopyBaseTo(*c);
  c->names_ = names_;
  return c;
}

// New enum rows start at index 1.
void TEnumColumn::InsertValues(int first, int count) { values_.insert(values_.begin() + first, count, 1); }
void TEnumColumn::DeleteValue(int iRow) { values_.erase(values_.begin() + iRow); }

// ---------------------------------------------------------------------------------------
// TIntColumn

int TIntColumn::GetIntValue(int iRow) const {
  CheckRow(iRow);
  return values_[iRow];
}

// Unlike the enum column, every cell in the range is written and reported even when it is
// unchanged.
void TIntColumn::SetIntValue(int iRow, int value) {
  CheckRow(iRow);
  auto [first, last] = SetRange(iRow);
  for (int i = first; i < last && i < Count(); ++i) {
    values_[i] = value;
    CellChanged(i);
  }
}

std::string TIntColumn::GetStringValue(int iRow) const { return std::to_string(GetIntValue(iRow)); }

void TIntColumn::SetStringValue(int iRow, std::string_view text) {
  CheckRow(iRow);
  double v = EvaluateEntry(text);
  // The integer test and the minimum/maximum limits apply only while the owner's window is open.
  if (Owner().WindowOpen()) {
    if (v - std::trunc(v) > 1e-10) throw EAssignError("Entry must be an integer.");
    if (v < minimum_ || v > maximum_)
      throw EAssignError("Entry must be between " + std::to_string(minimum_) + " and " +
                         std::to_string(maximum_) + ".");
  }
  // Rounds in the current floating-point rounding mode (by default to nearest, ties to even), so
  // an unchecked 2.5 stores 2.
  double r = std::nearbyint(v);
  // Without the window nothing is checked, but a value beyond the 32-bit range cannot be
  // stored at all.
  if (!InIntRange(r))
    throw EAssignError("Entry must be between " + std::to_string(std::numeric_limits<int>::min()) +
                       " and " + std::to_string(std::numeric_limits<int>::max()) + ".");
  SetIntValue(iRow, static_cast<int>(r));
}

// Copies the default and the limits but not the row values.
std::unique_ptr<TColumn> TIntColumn::Clone(TGridTable& newOwner) const {
  auto c = std::make_unique<TIntColumn>(newOwner);
  CopyBaseTo(*c);
  c->default_ = default_;
  c->minimum_ = minimum_;
  c->maximum_ = maximum_;
  return c;
}

// New rows take default_.
void TIntColumn::InsertValues(int first, int count) {
  values_.insert(values_.begin() + first, count, default_);
}
void TIntColumn::DeleteValue(int iRow) { values_.erase(values_.begin() + iRow); }

// ---------------------------------------------------------------------------------------
// TFloatColumn

TFloatColumn* TFloatColumn::NextFloat() const {
  int me = Owner().IndexOf(this);
  if (me < 0 || me + 1 >= Owner().ColCount()) return nullptr;
  return dynamic_cast<TFloatColumn*>(&Owner().GetColumn(me + 1));
}

// The column directly to the left, but only when it is a float column flagged top_depth_, which
// makes this column the bottom of a pair.
TFloatColumn* TFloatColumn::TopDepthBefore() const {
  int me = Owner().IndexOf(this);
  if (me < 1) return nullptr;
  auto* prev = dynamic_cast<TFloatColumn*>(&Owner().GetColumn(me - 1));
  return prev && prev->top_depth_ ? prev : nullptr;
}

std::string TFloatColumn::GetDisplayHeadings(int iLine) const {
  std::string line = TColumn::GetDisplayHeadings(iLine);
  // The units suffix is added only to the last heading line, and only when units_string_ is set.
  if (units_string_.empty() || iLine != GetDisplayHeadingCount() - 1) return line;
  return line + " (" + UnitDisplayName(units_string_, Owner().Units()) + ")  ";
}

double TFloatColumn::GetFloatValue(int iRow) const {
  CheckRow(iRow);
  return values_[iRow];
}

// Writes without a bounds check or grouping, so callers must pass a valid row; it still reports
// the change.
void TFloatColumn::Store(int iRow, double value) {
  values_[iRow] = value;
  CellChanged(iRow);
}

void TFloatColumn::SetFloatValue(int iRow, double value) {
  CheckRow(iRow);
  // Grouped columns fill their range and skip the top-depth linking completely.
  if (SameGroup()) {
    auto [first, last] = SetRange(iRow);
    for (int i = first; i < last && i < Count(); ++i) Store(i, value);
    return;
  }
  Store(iRow, value);
  // Keep a top-depth pair continuous: top of row r = bottom of row r - 1.
  if (top_depth_) {
    TFloatColumn* next = NextFloat();
    // Example: writing row 3 of a top column also writes row 2 of the bottom column. Store is used
    // here, so the partner's write does not spread back.
    if (next && iRow >= 1 && iRow - 1 < next->Count()) next->Store(iRow - 1, value);
  }
  TFloatColumn* top = TopDepthBefore();
  // Example: writing row 2 of a bottom column also writes row 3 of its top column.
  if (top && iRow + 1 < top->Count()) top->Store(iRow + 1, value);
}

std::string TFloatColumn::GetStringValue(int iRow) const { return FormatGeneral(GetFloatValue(iRow), 8); }

void TFloatColumn::SetStringValue(int iRow, std::string_view text) {
  CheckRow(iRow);
  SetFloatValue(iRow, EvaluateEntry(text));
}

// The factor comes from the owner's current units, which are still the old ones because SetUnits
// assigns units_ only after converting its columns. Each cell goes through Store and so reports a
// change.
void TFloatColumn::ConvertUnits(int newUnits) {
  double f = UnitConversionFactor(units_string_, Owner().Units(), newUnits);
  for (int i = 0; i < Count(); ++i) Store(i, ConvertUnitValue(values_[i], f));
}

// Copies the default, the top-depth flag and the units string, but not the row values.
std::unique_ptr<TColumn> TFloatColumn::Clone(TGridTable& newOwner) const {
  auto c = std::make_unique<TFloatColumn>(newOwner);
  CopyBaseTo(*c);
  c->default_ = default_;
  c->top_depth_ = top_depth_;
  c->units_string_ = units_string_;
  return c;
}

// Seeds the new rows so a top-depth pair stays continuous, relying on SetRowCount, AddRowGroup and
// the like inserting into columns from left to right. Example for a top column: inserting at row 2
// copies the bottom value of row 1 from the next column. A bottom column copies the top value of
// row r + 1 from the column to its left.
void TFloatColumn::InsertValues(int first, int count) {
  std::vector<double> fresh(count, default_);
  if (top_depth_) {
    int me = Owner().IndexOf(this);
    if (me >= 0 && me + 1 < Owner().ColCount()) {
      auto* next = dynamic_cast<TFloatColumn*>(&Owner().GetColumn(me + 1));
      // Thrown before anything is inserted, so values_ stays unchanged.
      if (!next) throw EGridError("If column if a topdepth then the next column must be a float column");
      // The next column has not received the new rows yet.
      for (int k = 0; k < count; ++k) {
        int r = first + k;
        if (r >= 1 && r <= next->Count() - 1) fresh[k] = next->values_[r - 1];
      }
    }
  } else if (TFloatColumn* top = TopDepthBefore()) {
    // The top-depth column already holds the new rows.
    for (int k = 0; k < count; ++k) {
      int r = first + k;
      if (r + 1 < top->Count()) fresh[k] = top->values_[r + 1];
    }
  }
  values_.insert(values_.begin() + first, fresh.begin(), fresh.end());
}

void TFloatColumn::DeleteValue(int iRow) { values_.erase(values_.begin() + iRow); }

// When a middle row of a top column is deleted, the top of the following row is set to the bottom
// of the row before the deleted one. Example: deleting row 2 sets row 3's top to the bottom of row
// 1, and after the erase that row becomes row 2.
void TFloatColumn::DeleteRow(int iRow) {
  CheckRow(iRow);
  if (top_depth_ && iRow > 0 && iRow < Count() - 1) {
    TFloatColumn* next = NextFloat();
    if (next && iRow - 1 < next->Count()) Store(iRow + 1, next->values_[iRow - 1]);
  }
  TColumn::DeleteRow(iRow);
}

// ---------------------------------------------------------------------------------------
// TStringColumn

std::string TStringColumn::GetStringValue(int iRow) const {
  CheckRow(iRow);
  return values_[iRow];
}

// Every cell in the group is written and reported, changed or not.
void TStringColumn::SetStringValue(int iRow, std::string_view text) {
  CheckRow(iRow);
  auto [first, last] = SetRange(iRow);
  for (int i = first; i < last && i < Count(); ++i) {
    values_[i] = std::string(text);
    CellChanged(i);
  }
}

// Copies the default and min_width_, but not the row values.
std::unique_ptr<TColumn> TStringColumn::Clone(TGridTable& newOwner) const {
  auto c = std::make_unique<TStringColumn>(newOwner);
  CopyBaseTo(*c);
  c->default_ = default_;
  c->min_width_ = min_width_;
  return c;
}

void TStringColumn::InsertValues(int first, int count) {
  values_.insert(values_.begin() + first, count, default_);
}
void TStringColumn::DeleteValue(int iRow) { values_.erase(values_.begin() + iRow); }

// ---------------------------------------------------------------------------------------
// TGridTableList

const TGridTableList::Entry& TGridTableList::At(int i) const {
  if (i < 0 || i >= Count()) throw EListError(kOutOfBounds);
  return entries_[i];
}

void TGridTableList::Set(int i, Entry e) {
  if (i < 0 || i >= Count()) throw EListError(kOutOfBounds);
  entries_[i] = e;
}

// Resolves an entry to a registry position, or -1 when there is none. Positions shift down when an
// earlier table is destroyed, while identifier entries are looked up again on every call.
int TGridTableList::TableIndices(int i) const {
  const Entry& e = At(i);
  if (e.by_identifier) return TGridTable::RegistryIndexOfIdentifier(e.value);
  return e.value >= 0 && e.value < TGridTable::RegistryCount() ? e.value : -1;
}

// Returns the table, or null when nothing matches.
TGridTable* TGridTableList::Elements(int i) const {
  const Entry& e = At(i);
  if (e.by_identifier) return TGridTable::FindByIdentifier(e.value);
  return TGridTable::RegistryAt(e.value);
}

// A null table is stored as position -1.
void TGridTableList::AddTable(const TGridTable* table) {
  AddPosition(table ? TGridTable::RegistryIndexOf(table) : -1);
}
void TGridTableList::AddPosition(int position) { entries_.push_back({false, position}); }
void TGridTableList::AddIdentifier(int identifier) { entries_.push_back({true, identifier}); }
// A negative count is treated as 0, and added entries are value-initialised Entry{}.
void TGridTableList::Resize(int count) { entries_.resize(std::max(0, count), Entry{}); }

// ---------------------------------------------------------------------------------------
// TTableColumn

TTableColumn::~TTableColumn() = default;

// Found by a linear search through the owner's columns.
int TTableColumn::MyIndex() const { return Owner().IndexOf(this); }

// Null when the row holds no object or holds one that is not a table.
TGridTable* TTableColumn::GetDataValue(int iRow) const {
  return dynamic_cast<TGridTable*>(GetObjValue(iRow));
}

TRowObject* TTableColumn::GetObjValue(int iRow) const {
  CheckRow(iRow);
  return values_[iRow].get();
}

// Text cannot be set here; only the row is checked.
void TTableColumn::SetStringValue(int iRow, std::string_view) { CheckRow(iRow); }

// Rebuilds the row's object and destroys the old one. The type comes from column 0 when it is an
// enum and is 1 otherwise; type k selects template k - 1. Example: an enum value of 2 with 3
// templates copies Elements(1). With no template, OnInitRow builds the object and OnSetRow is told
// about it.
void TTableColumn::UpdateDataValue(int iRow) {
  CheckRow(iRow);
  TGridTable& own = Owner();
  int type = 1;
  if (own.ColCount() > 0) {
    TColumn& c0 = own.GetColumn(0);
    if (c0.Kind() == ColumnKind::Enum && iRow < c0.Count()) type = c0.GetIntValue(iRow);
  }
  TGridTable* tmpl = type >= 1 && type <= templates_.Count() ? templates_.Elements(type - 1) : nullptr;
  std::unique_ptr<TRowObject> obj;
  if (tmpl) {
    // Passing the owner makes the copy inherit its units; the ID is the 1-based row number.
    obj = TGridTable::CreateCopy(&own, iRow + 1, *tmpl);
  } else if (own.OnInitRow) {
    int col = MyIndex();
    own.OnInitRow(own, col, iRow, type, obj);
    // A failing OnSetRow frees the new object (obj goes out of scope) and passes on.
    if (own.OnSetRow) own.OnSetRow(own, col, obj.get(), iRow);
  }
  // Event handlers may have changed the table meanwhile.
  CheckRow(iRow);
  values_[iRow] = std::move(obj);
}

// The caption is "<row + 1>: <text>"; for row 0 of a table captioned "Layers" that gives "1:
// Layers".
std::string TTableColumn::GetButtonCaption(int iRow) const {
  CheckRow(iRow);
  std::string text;
  if (auto* t = dynamic_cast<TGridTable*>(values_[iRow].get())) {
    text = t->Caption();
  } else if (Owner().OnGetButtonCaption) {
    Owner().OnGetButtonCaption(Owner(), MyIndex(), iRow, values_[iRow].get(), text);
  }
  return std::to_string(iRow + 1) + ": " + text;
}

// Returns a nested table for the caller to show; for any other object it calls OnButtonClick and
// returns null.
TGridTable* TTableColumn::ButtonClick(int iRow) {
  CheckRow(iRow);
  if (auto* t = dynamic_cast<TGridTable*>(values_[iRow].get())) return t;
  if (Owner().OnButtonClick) Owner().OnButtonClick(Owner(), MyIndex(), iRow, values_[iRow].get());
  return nullptr;
}

// Stops at the first row that reports a change, whether it is a nested table or an object asked
// through OnGetChanged.
bool TTableColumn::GetChanged() const {
  for (int r = 0; r < Count(); ++r) {
    if (auto* t = dynamic_cast<TGridTable*>(values_[r].get())) {
      if (t->Changed()) return true;
    } else if (Owner().OnGetChanged) {
      bool changed = false;
      Owner().OnGetChanged(Owner(), MyIndex(), r, values_[r].get(), changed);
      if (changed) return true;
    }
  }
  return false;
}

// Nested tables are handled directly, and other row objects go through the owner's matching
// handler; the three loops below work the same way.
void TTableColumn::HideDetails() {
  for (int r = 0; r < Count(); ++r) {
    if (auto* t = dynamic_cast<TGridTable*>(values_[r].get())) t->Hide();
    else if (Owner().OnHide) Owner().OnHide(Owner(), MyIndex(), r, values_[r].get());
  }
}

void TTableColumn::ResetDetailsChanged() {
  for (int r = 0; r < Count(); ++r) {
    if (auto* t = dynamic_cast<TGridTable*>(values_[r].get())) t->ResetChanged();
    else if (Owner().OnResetChanged) Owner().OnResetChanged(Owner(), MyIndex(), r, values_[r].get());
  }
}

void TTableColumn::ConvertUnits(int newUnits) {
  for (int r = 0; r < Count(); ++r) {
    if (auto* t = dynamic_cast<TGridTable*>(values_[r].get())) t->SetUnits(newUnits);
    else if (Owner().OnSetUnits) Owner().OnSetUnits(Owner(), MyIndex(), r, values_[r].get(), newUnits);
  }
}

// Template entries are copied as registry positions, so identifier entries become positions. Row
// objects are not copied: Attach inserts rows, and UpdateDataValue builds fresh ones.
std::unique_ptr<TColumn> TTableColumn::Clone(TGridTable& newOwner) const {
  auto c = std::make_unique<TTableColumn>(newOwner);
  CopyBaseTo(*c);
  for (int i = 0; i < templates_.Count(); ++i) c->templates_.AddPosition(templates_.TableIndices(i));
  return c;
}

// New rows get their objects first; then every row after the block is renumbered. Example:
// inserting 2 rows at 1 among 5 gives rows 3..6 the IDs 4..7.
void TTableColumn::InsertRows(int first, int count) {
  TColumn::InsertRows(first, count);
  for (int r = first; r < first + count; ++r) UpdateDataValue(r);
  Renumber(first + count);
}

void TTableColumn::DeleteRow(int iRow) {
  TColumn::DeleteRow(iRow);
  Renumber(iRow);
}

// Tables get the 1-based ID r + 1, while other objects get the 0-based row r through OnSetRow.
void TTableColumn::Renumber(int from) {
  for (int r = std::max(0, from); r < Count(); ++r) {
    if (auto* t = dynamic_cast<TGridTable*>(values_[r].get())) t->SetID(r + 1);
    else if (Owner().OnSetRow) Owner().OnSetRow(Owner(), MyIndex(), values_[r].get(), r);
  }
}

// Empty slots that UpdateDataValue fills later.
void TTableColumn::InsertValues(int first, int count) {
  std::vector<std::unique_ptr<TRowObject>> empty(static_cast<size_t>(count));
  values_.insert(values_.begin() + first, std::make_move_iterator(empty.begin()),
                 std::make_move_iterator(empty.end()));
}
void TTableColumn::DeleteValue(int iRow) { values_.erase(values_.begin() + iRow); }

// ---------------------------------------------------------------------------------------
// TGridTable: registry

TGridTable::TGridTable(const TGridTable* unitsFrom) {
  if (unitsFrom) units_ = unitsFrom->units_;
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  identifier_ = reg.counter++;
  reg.tables.push_back(this);
}

// The columns are cleared before the lock is taken, because nested tables deregister in their own
// destructors and std::mutex is not recursive.
TGridTable::~TGridTable() {
  // Nested tables go with the columns; no events are raised on the way out.
  columns_.clear();
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  std::erase(reg.tables, this);
}

// Read under the lock because SetIdentifier on another table can rewrite this one's identifier_.
int TGridTable::Identifier() const {
  std::lock_guard lock(Reg().mutex);
  return identifier_;
}

// Negative values are ignored. A table already holding v is given this table's old identifier, so
// the values are swapped: A = 3 and B = 7, then A.SetIdentifier(7), leaves B = 3 and A = 7.
void TGridTable::SetIdentifier(int v) {
  if (v < 0) return;
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  for (TGridTable* t : reg.tables)
    if (t != this && t->identifier_ == v) t->identifier_ = identifier_;
  identifier_ = v;
}

// Returns the first match in creation order.
TGridTable* TGridTable::FindByIdentifier(int identifier) {
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  for (TGridTable* t : reg.tables)
    if (t->identifier_ == identifier) return t;
  return nullptr;
}

int TGridTable::RegistryIndexOfIdentifier(int identifier) {
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  for (size_t i = 0; i < reg.tables.size(); ++i)
    if (reg.tables[i]->identifier_ == identifier) return static_cast<int>(i);
  return -1;
}

int TGridTable::RegistryIndexOf(const TGridTable* table) {
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  auto it = std::find(reg.tables.begin(), reg.tables.end(), table);
  return it == reg.tables.end() ? -1 : static_cast<int>(it - reg.tables.begin());
}

TGridTable* TGridTable::RegistryAt(int position) {
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  if (position < 0 || position >= static_cast<int>(reg.tables.size())) return nullptr;
  return reg.tables[position];
}

int TGridTable::RegistryCount() {
  Registry& reg = Reg();
  std::lock_guard lock(reg.mutex);
  return static_cast<int>(reg.tables.size());
}

std::unique_ptr<TGridTable> TGridTable::CreateCopy(const TGridTable* owner, int iRowNumber,
                                                   const TGridTable& source) {
  // A template whose rows copy templates that lead back to itself would recurse forever.
  static thread_local int depth = 0;
  // The counter is thread_local, so each thread limits its own nesting to 32 levels; the guard
  // decrements it on every exit, including by exception.
  if (depth >= 32) throw EGridError("Nested table templates refer to each other");
  struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
  } guard;

  auto t = std::make_unique<TGridTable>(owner);
  t->caption_ = source.caption_;
  t->comments_ = source.comments_;
  t->top_left_ = source.top_left_;
  // Zeroed so Attach inserts no rows; SetRowCount then fills all columns from left to right, which
  // the top-depth seeding needs. Only structure is copied, not cell values.
  t->row_count_ = 0;
  t->min_rows_ = source.min_rows_;
  t->max_rows_ = source.max_rows_;
  for (const auto& c : source.columns_) t->Attach(c->Clone(*t), t->ColCount());
  t->SetID(iRowNumber);
  t->SetRowCount(t->min_rows_);
  t->MajorChange();
  return t;
}

// ---------------------------------------------------------------------------------------
// TGridTable: properties, rows, columns

void TGridTable::SetID(int v) {
  id_ = v;
  // The caption event fires only while the window is open.
  if (window_open_ && OnCaptionChange) OnCaptionChange();
}

void TGridTable::SetMinRows(int v) {
  // The minimum must be positive.
  if (v <= 0) throw EGridError("Value must be greater than 0");
  min_rows_ = v;
}

void TGridTable::MajorChange() {
  if (OnMajorChange) OnMajorChange();
}

// Negative counts become 0. Each column is trimmed one row at a time from the end and grown in
// chunks of at most row_group_: with a group of 3, going from 2 to 7 rows inserts 3 and then 2. No
// MajorChange fires here.
void TGridTable::SetRowCount(int v) {
  row_count_ = std::max(0, v);
  for (auto& c : columns_) {
    while (c->Count() > row_count_) c->DeleteRow(c->Count() - 1);
    while (c->Count() < row_count_) c->InsertRows(c->Count(), std::min(row_group_, row_count_ - c->Count()));
  }
}

// Appends one whole group to every column.
void TGridTable::AddRowGroup() {
  row_count_ += row_group_;
  for (auto& c : columns_) c->InsertRows(c->Count(), row_group_);
  MajorChange();
}

void TGridTable::InsertRowGroup(int iRow) {
  if (iRow < 0 || iRow > row_count_) throw EListError(kOutOfBounds);
  // Rounds down to the start of the group, and iRow == row_count_ appends: with a group of 2, row
  // 5 of 6 gives first = 4.
  int first = std::min(row_group_ * (iRow / row_group_), row_count_);
  row_count_ += row_group_;
  for (auto& c : columns_) c->InsertRows(std::min(first, c->Count()), row_group_);
  MajorChange();
}

void TGridTable::DeleteRowGroup(int index) {
  if (index < 0 || index >= row_count_) throw EListError(kOutOfBounds);
  // Removes the group containing index, and the last group may be partial: with a group of 3,
  // index 6 of 7 gives first = 6 and n = 1.
  int first = row_group_ * (index / row_group_);
  int n = std::min(row_group_, row_count_ - first);
  row_count_ -= n;
  for (auto& c : columns_)
    for (int k = 0; k < n && first < c->Count(); ++k) c->DeleteRow(first);
  MajorChange();
}

void TGridTable::CheckCol(int iCol) const {
  if (iCol < 0 || iCol >= ColCount()) throw EListError(kOutOfBounds);
}

TColumn& TGridTable::GetColumn(int index) const {
  CheckCol(index);
  return *columns_[index];
}

int TGridTable::IndexOf(const TColumn* column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].get() == column) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TColumn> TGridTable::MakeColumn(TGridTable& owner, ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Enum: return std::make_unique<TEnumColumn>(owner);
    case ColumnKind::Int: return std::make_unique<TIntColumn>(owner);
    case ColumnKind::Float: return std::make_unique<TFloatColumn>(owner);
    case ColumnKind::Table: return std::make_unique<TTableColumn>(owner);
    case ColumnKind::String: return std::make_unique<TStringColumn>(owner);
  }
  // Reached only for a kind value outside the listed cases.
  throw EGridError("Error Column Class not defined");
}

TColumn& TGridTable::Attach(std::unique_ptr<TColumn> col, int position) {
  TColumn* c = col.get();
  // position must be between 0 and ColCount(); Attach does not check it.
  columns_.insert(columns_.begin() + position, std::move(col));
  try {
    while (c->Count() < row_count_) c->InsertRows(c->Count(), std::min(row_group_, row_count_ - c->Count()));
  } catch (...) {
    // On failure the partly filled column is removed again, found by pointer, and the exception
    // passes on.
    columns_.erase(columns_.begin() + IndexOf(c));
    throw;
  }
  return *c;
}

TColumn& TGridTable::AddColumn(ColumnKind kind) { return InsertColumn(ColCount(), kind); }

TColumn& TGridTable::InsertColumn(int iColumn, ColumnKind kind) {
  if (iColumn < 0 || iColumn > ColCount()) throw EListError(kOutOfBounds);
  TColumn& c = Attach(MakeColumn(*this, kind), iColumn);
  // Resizes the template list of a new table column to match column 0.
  SyncTemplates();
  MajorChange();
  return c;
}

void TGridTable::DeleteColumn(int iColumn) {
  CheckCol(iColumn);
  columns_.erase(columns_.begin() + iColumn);
  MajorChange();
}

TColumn& TGridTable::ReplaceColumn(int iColumn, ColumnKind kind) {
  CheckCol(iColumn);
  std::unique_ptr<TColumn> fresh = MakeColumn(*this, kind);
  TColumn* c = fresh.get();
  c->heading_ = columns_[iColumn]->heading_;
  c->visible_ = columns_[iColumn]->visible_;
  c->same_group_ = columns_[iColumn]->same_group_;
  // The old column is kept until the new one is filled and put back if filling fails. Heading,
  // visibility and same_group_ carry over, but cell values do not.
  std::unique_ptr<TColumn> old = std::exchange(columns_[iColumn], std::move(fresh));
  try {
    while (c->Count() < row_count_) c->InsertRows(c->Count(), std::min(row_group_, row_count_ - c->Count()));
  } catch (...) {
    columns_[iColumn] = std::move(old);
    throw;
  }
  old.reset();
  SyncTemplates();
  MajorChange();
  return *c;
}

int TGridTable::VisibleColCount() const {
  return static_cast<int>(std::count_if(columns_.begin(), columns_.end(), [](const auto& c) { return c->Visible(); }));
}

TColumn& TGridTable::VisibleColumn(int n) const {
  // n is 0-based among the visible columns and is counted down as they are passed.
  if (n >= 0) {
    for (const auto& c : columns_)
      if (c->Visible() && n-- == 0) return *c;
  }
  throw EListError(kOutOfBounds);
}

void TGridTable::SyncTemplates() {
  int wanted = 1;
  // Each table column gets one template per enum name in column 0, or a single template otherwise:
  // 4 names give 4 entries.
  if (!columns_.empty() && columns_[0]->Kind() == ColumnKind::Enum) wanted = columns_[0]->GetEnumCount();
  for (auto& c : columns_)
    if (auto* t = dynamic_cast<TTableColumn*>(c.get())) t->Templates().Resize(wanted);
}

void TGridTable::ColumnNamesChanged(TEnumColumn& col) {
  // Only name changes in column 0 resize the templates.
  if (IndexOf(&col) == 0) SyncTemplates();
}

void TGridTable::ColumnCellChanged(TColumn& col, int iRow) {
  int idx = IndexOf(&col);
  if (idx < 0) return;
  // The type in column 0 selects the nested table of the row.
  if (idx == 0 && col.Kind() == ColumnKind::Enum) {
    for (auto& c : columns_) {
      if (auto* t = dynamic_cast<TTableColumn*>(c.get())) {
        if (iRow < t->Count()) t->UpdateDataValue(iRow);
        break;
      }
    }
  }
  // Fires with the column index and the row.
  if (OnCellChange) OnCellChange(idx, iRow);
}

// ---------------------------------------------------------------------------------------
// TGridTable: cells, units, change tracking, headings, window

bool TGridTable::CellExists(int iCol, int iRow) const {
  // Never throws, and checks the row against that column's own count.
  return iCol >= 0 && iCol < ColCount() && iRow >= 0 && iRow < columns_[iCol]->Count();
}

// These forwarders check the column through GetColumn; the column then checks the row and the
// kind.
TData& TGridTable::GetData(int aCol, int aRow) const { return GetColumn(aCol).GetData(aRow); }
double TGridTable::GetFloatValue(int iCol, int iRow) const { return GetColumn(iCol).GetFloatValue(iRow); }
void TGridTable::SetFloatValue(int iCol, int iRow, double value) { GetColumn(iCol).SetFloatValue(iRow, value); }
int TGridTable::GetIntValue(int iCol, int iRow) const { return GetColumn(iCol).GetIntValue(iRow); }
void TGridTable::SetIntValue(int iCol, int iRow, int value) { GetColumn(iCol).SetIntValue(iRow, value); }
TGridTable* TGridTable::GetDataValue(int iCol, int iRow) const { return GetColumn(iCol).GetDataValue(iRow); }
std::string TGridTable::GetStringValue(int iCol, int iRow) const { return GetColumn(iCol).GetStringValue(iRow); }
void TGridTable::SetStringValue(int iCol, int iRow, std::string_view text) {
  GetColumn(iCol).SetStringValue(iRow, text);
}

void TGridTable::SetUnits(int v) {
  if (v == units_) return;
  // Columns convert while units_ still holds the old value, and table columns pass the new units
  // down to nested tables.
  for (auto& c : columns_) c->ConvertUnits(v);
  units_ = v;
  MajorChange();
}

bool TGridTable::Changed() const {
  if (changed_) return true;
  // For table columns this also asks every nested table.
  return std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return c->GetChanged(); });
}

void TGridTable::SetChanged(bool v) {
  // true marks only this table, while false clears this table and all nested ones.
  if (v) changed_ = true;
  else ResetChanged();
}

void TGridTable::ResetChanged() {
  changed_ = false;
  for (auto& c : columns_) c->ResetDetailsChanged();
}

int TGridTable::HeadingRows() const {
  // The largest heading-line count among the visible columns, or 0 when none are visible.
  int rows = 0;
  for (const auto& c : columns_)
    if (c->Visible()) rows = std::max(rows, c->GetDisplayHeadingCount());
  return rows;
}

void TGridTable::SetWindowOpen(bool open, bool modal) {
  window_open_ = open;
  // Modal is recorded only while the window is open.
  window_modal_ = open && modal;
}

void TGridTable::Hide() {
  // Hides this table's window through its handler, then every nested detail.
  if (OnHideWindow) OnHideWindow();
  for (auto& c : columns_) c->HideDetails();
}

}  // namespace korva::project
