// A copy of everything the user can change in a project, taken and put back whole: the
// settings (TProgramData as one value) and every table's rows and typed cell values, the
// layers' parameter tables included. Settings and table columns added later are part of it
// without a word here; the undo history of the program is built on it.
//
// The file name is not part of a state: putting a state back keeps the project's file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "program_data.h"

namespace korva::project {

struct TTableState;

// One column's cells, by the column's kind. A nested-table column keeps each row's table
// (`hasTable` false for a row without one). How a column is shown (its visibility follows
// the design method) is no part of it.
struct TColumnState {
  ColumnKind kind = ColumnKind::Float;
  std::vector<int> ints;             // enumeration and integer columns
  std::vector<double> floats;        // real columns
  std::vector<std::string> strings;  // text columns
  std::vector<TTableState> tables;   // nested-table columns
  std::vector<bool> hasTable;
  bool operator==(const TColumnState& o) const;
};

struct TTableState {
  int units = 1;
  int rowCount = 0;
  std::vector<TColumnState> columns;
  bool operator==(const TTableState& o) const = default;
};

struct TProjectState {
  TProgramData data;
  std::vector<TTableState> tables;  // in the order of ProjectTables::AllTables
  // Equal in everything the user can change (the file name is not compared).
  bool operator==(const TProjectState& o) const;
};

// The state of a table, of the project.
TTableState TakeTableState(const TGridTable& table);
TProjectState TakeState(Project& project);

// Puts a state back: the settings (but the file name), the unit system, the rows and every
// cell. A layer whose soil type differs gets a parameter table of the right type first.
// Throws EGridError when the state does not fit the tables (another set of columns).
void PutTableState(TGridTable& table, const TTableState& state);
void PutState(Project& project, const TProjectState& state);

}  // namespace korva::project
