/*
 * Takes and puts back snapshots of the whole project: the model data as one value, plus every
 * table in AllTables order as its units, row count and typed column values. Nested parameter
 * tables are copied recursively. Putting a state back first checks the column count and kinds,
 * then writes only the cells that differ, with enumeration columns before the others. The file
 * name is skipped both when comparing and when putting a state back.
 */
#include "project_state.h"

#include <cstddef>

namespace korva::project {

bool TColumnState::operator==(const TColumnState& o) const {
  return kind == o.kind && ints == o.ints && floats == o.floats &&
         strings == o.strings && tables == o.tables && hasTable == o.hasTable;
}

// Giving the copy our own FileName means the rest of TProgramData is compared whole, so two states
// that differ only in file name are equal.
bool TProjectState::operator==(const TProjectState& o) const {
  TProgramData theirs = o.data;
  theirs.FileName = data.FileName;
  return data == theirs && tables == o.tables;
}

TTableState TakeTableState(const TGridTable& table) {
  TTableState s;
  s.units = table.Units();
  s.rowCount = table.RowCount();
  s.columns.reserve(static_cast<std::size_t>(table.ColCount()));
  for (int c = 0; c < table.ColCount(); ++c) {
    const TColumn& col = table.GetColumn(c);
    TColumnState cs;
    cs.kind = col.Kind();
    // Each column stores as many values as the column itself reports (col.Count()), independent of
    // the saved rowCount.
    for (int r = 0; r < col.Count(); ++r) {
      switch (cs.kind) {
        case ColumnKind::Enum:
        case ColumnKind::Int: cs.ints.push_back(col.GetIntValue(r)); break;
        case ColumnKind::Float: cs.floats.push_back(col.GetFloatValue(r)); break;
        case ColumnKind::String: cs.strings.push_back(col.GetStringValue(r)); break;
        case ColumnKind::Table: {
          const TGridTable* nested = col.GetDataValue(r);
          // A row without a nested table still gets an empty TTableState, which keeps tables and
          // hasTable aligned row by row.
          cs.hasTable.push_back(nested != nullptr);
          cs.tables.push_back(nested ? TakeTableState(*nested) : TTableState{});
          break;
        }
      }
    }
    s.columns.push_back(std::move(cs));
  }
  return s;
}

TProjectState TakeState(Project& project) {
  TProjectState s;
  s.data = project.data;
  for (const TGridTable* t : project.tables.AllTables()) s.tables.push_back(TakeTableState(*t));
  return s;
}

namespace {

// Sets only cells whose value differs, and leaves rows beyond the saved vectors untouched. Because
// a saved NaN never compares equal, a NaN cell is always set again.
void PutColumn(TGridTable& table, int c, const TColumnState& cs) {
  TColumn& col = table.GetColumn(c);
  const int rows = col.Count();
  for (int r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    switch (cs.kind) {
      case ColumnKind::Enum:
      case ColumnKind::Int:
        if (i < cs.ints.size() && col.GetIntValue(r) != cs.ints[i]) col.SetIntValue(r, cs.ints[i]);
        break;
      case ColumnKind::Float:
        if (i < cs.floats.size() && !(col.GetFloatValue(r) == cs.floats[i])) col.SetFloatValue(r, cs.floats[i]);
        break;
      case ColumnKind::String:
        if (i < cs.strings.size() && col.GetStringValue(r) != cs.strings[i]) col.SetStringValue(r, cs.strings[i]);
        break;
      case ColumnKind::Table:
        // A nested table is restored only when the saved row had one and the live row has one;
        // which table the row holds was already decided by the enumeration pass.
        if (i < cs.tables.size() && i < cs.hasTable.size() && cs.hasTable[i])
          if (TGridTable* nested = col.GetDataValue(r)) PutTableState(*nested, cs.tables[i]);
        break;
    }
  }
}

}  // namespace

void PutTableState(TGridTable& table, const TTableState& state) {
  // The shape of this table is checked before anything in it is written, so a mismatch at this
  // level throws with the table unchanged.
  if (table.ColCount() != static_cast<int>(state.columns.size()))
    throw EGridError("The saved state does not fit the table");
  for (int c = 0; c < table.ColCount(); ++c)
    if (table.GetColumn(c).Kind() != state.columns[static_cast<std::size_t>(c)].kind)
      throw EGridError("The saved state does not fit the table");
  table.SetUnits(state.units);
  // SetRowCount is called only when the row count differs.
  if (table.RowCount() != state.rowCount) table.SetRowCount(state.rowCount);
  // The enumeration columns first: a row's type chooses its nested table, which then takes
  // its own values.
  for (int pass = 0; pass < 2; ++pass) {
    for (int c = 0; c < table.ColCount(); ++c) {
      const TColumnState& cs = state.columns[static_cast<std::size_t>(c)];
      // Pass 0 writes only the enumeration columns and pass 1 writes all the others.
      if ((cs.kind == ColumnKind::Enum) == (pass == 0)) PutColumn(table, c, cs);
    }
  }
}

void PutState(Project& project, const TProjectState& state) {
  const std::vector<TGridTable*> tables = project.tables.AllTables();
  // The table count is checked before the data is assigned, so a mismatch throws with the project
  // unchanged. The current file name is kept across the assignment.
  if (tables.size() != state.tables.size()) throw EGridError("The saved state does not fit the project");
  const std::string file = project.data.FileName;
  project.data = state.data;
  project.data.FileName = file;
  for (std::size_t i = 0; i < tables.size(); ++i) PutTableState(*tables[i], state.tables[i]);
}

}  // namespace korva::project
