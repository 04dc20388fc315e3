/*
 * Declares in code the column layouts of the project's tables: nine parameter-table templates, the
 * layer table D (whose nested-table column points to the templates by identifier) and the depth
 * list. The constructor declares the templates before D and then resets every table to its minimum
 * rows. AllTables gives the fixed order that project states depend on, and SetUnits, Changed and
 * ResetChanged walk that list.
 */
#include "project_tables.h"

#include <string>

namespace korva::project {

namespace {

// A column's index is the number of columns added before it, so the order of the Add calls in each
// Declare function must match the column constants in the header. For example, DeclareSand's ninth
// call becomes column 8, kSandGecM.
void AddFloat(TGridTable& t, std::vector<std::string> heading, std::string units = {}, double def = 0.0) {
  auto& c = t.AddColumn<TFloatColumn>();
  c.SetHeading(std::move(heading));
  c.SetUnitsString(std::move(units));
  c.SetDefault(def);
}

// Blow counts and method codes. Limits apply to entry in the editing window only.
void AddInt(TGridTable& t, std::vector<std::string> heading, int def = 0, int minimum = INT32_MIN,
            int maximum = INT32_MAX) {
  // The minimum and maximum default to the full int range, which means no limit.
  auto& c = t.AddColumn<TIntColumn>();
  c.SetHeading(std::move(heading));
  c.SetDefault(def);
  c.SetMinimum(minimum);
  c.SetMaximum(maximum);
}

// Names are listed in value order from 1: for the strength test, UU is 1 and CIUC is 3, matching
// the check in LayerStrengthTest.
void AddEnum(TGridTable& t, std::vector<std::string> heading, std::vector<std::string> names) {
  auto& c = t.AddColumn<TEnumColumn>();
  c.SetHeading(std::move(heading));
  c.SetNames(std::move(names));
}

// Every parameter table has exactly two rows: top and bottom of the layer.
// A column of the GEC-10 2018 method set: kept in the layer's table so that it moves with its
// layer, stored in the project file's settings section, edited on the layer's dialog page
// and hidden in the table windows.
void Hide(TGridTable& t) { t.GetColumn(t.ColCount() - 1).SetVisible(false); }

void DeclareParameterTable(TGridTable& t, int soilType) {
  // soilType is a code from 1 to 9 and indexes both arrays at soilType - 1. Setting minimum and
  // maximum rows to 2 fixes the top and bottom rows.
  t.SetCaption(std::string(kSoilTypeNames[soilType - 1]));
  t.SetMinRows(2);
  t.SetMaxRows(2);
  t.SetIdentifier(kTemplateIdentifiers[soilType - 1]);
}

void DeclareSand(TGridTable& t) {
  DeclareParameterTable(t, kSoilSand);
  AddFloat(t, {"Total Unit", "Weight"}, "F/L2^3");
  AddFloat(t, {"Friction", "Angle"});
  AddInt(t, {"Blow Counts", "-Optional-"}, 0, 0, 100);
  AddFloat(t, {"Ko"});
  AddFloat(t, {"Beta"});
  AddInt(t, {"Method"}, 1);
  AddFloat(t, {"Interface", "Angle"}, "degrees");
  AddFloat(t, {"OCR"});
  AddFloat(t, {"GEC-10 2018", "Exponent m"}, "", 0.6);
  Hide(t);
}

void DeclareClay(TGridTable& t, int soilType) {
  DeclareParameterTable(t, soilType);
  AddFloat(t, {"Total Unit", "Weight"}, "F/L2^3");
  AddFloat(t, {"Cohesion"}, "F/L2^2");
  AddInt(t, {"Blow Counts", "-Optional-"}, 0, 0, 100);
  AddFloat(t, {"Alpha", "Factor"});
  AddFloat(t, {"Bearing Capacity", "Coefficient, Nc"});
  // Column kClayStrengthTest (5). DeclareClay serves both clay and shale, so the shale table has
  // this hidden column as well.
  AddEnum(t, {"Strength", "Test"}, {"UU", "UC", "CIUC"});
  Hide(t);
}

void DeclareStrongRock(TGridTable& t, int soilType) {
  DeclareParameterTable(t, soilType);
  AddFloat(t, {"Rock Compressive", "Strength"}, "F/L2^2");
  AddFloat(t, {"Concrete Compressive", "Strength"}, "F/L2^2");
  AddFloat(t, {"Discontinuity", "Spacing"}, "L2");
  AddFloat(t, {"Discontinuity", "Thickness"}, "L2");
  AddFloat(t, {"Socket", "Diameter"}, "L2");
  AddFloat(t, {"Elastic", "Modulus"}, "F/L^2");
  AddFloat(t, {"RQD, %"});
  // The last column, index kRockGecC (7), declared for both strong rock types 4 and 7.
  AddFloat(t, {"GEC-10 2018", "Coefficient C"}, "", 1.0);
  Hide(t);
}

void DeclareGravel(TGridTable& t) {
  DeclareParameterTable(t, kSoilGravel);
  AddFloat(t, {"Total Unit", "Weight"}, "F/L2^3");
  AddInt(t, {"Blow Counts", "(SPT Test)"}, 0, 0, 100);
  AddFloat(t, {"Poisson's", "Ratio"});
  AddFloat(t, {"Young's Modulus", "-optional-"}, "F/L^2");
  AddFloat(t, {"Socket", "Diameter"}, "L2");
}

void DeclareWeakRock(TGridTable& t) {
  DeclareParameterTable(t, kSoilWeakRock);
  AddFloat(t, {"Rock Compressive", "Strength"}, "F/L2^2");
  AddEnum(t, {"Interface", "Condition"},
          {"Rough Surface w/closed joints", "Smooth Surface w/closed joints", "Rough Surface w/open joints",
           "Smooth Surface w/open joints"});
  AddFloat(t, {"Concrete", "Slump"}, "L");
  AddFloat(t, {"Interface Friction", "Angle, Deg."});
  AddFloat(t, {"Socket", "Diameter"}, "L2");
  AddFloat(t, {"Elastic Modulus", "of Rock Core"}, "F/L^2");
  AddFloat(t, {"RQD (%)"});
}

void DeclareRollins(TGridTable& t, int soilType) {
  DeclareParameterTable(t, soilType);
  AddFloat(t, {"Total Unit", "Weight"}, "F/L2^3");
  AddInt(t, {"Blow", "Counts"});
  AddFloat(t, {"Beta", "(optional)"});
}

void DeclareLayers(TGridTable& d) {
  d.SetCaption("Soil Layer Data");
  d.SetTopLeft("Layer");
  d.SetMinRows(1);
  // Between 1 and 20 layers.
  d.SetMaxRows(20);
  std::vector<std::string> names(kSoilTypeNames.begin(), kSoilTypeNames.end());
  AddEnum(d, {"Soil Type"}, std::move(names));
  AddFloat(d, {"Depth at Bottom", "of each Layer"}, "L2");
  auto& layer = d.AddColumn<TTableColumn>();  // one template entry per soil type
  layer.SetHeading({"Layer Data"});
  // Entry i pairs soil type code i + 1 with template identifier kTemplateIdentifiers[i].
  for (int i = 0; i < kSoilTypeCount; ++i) layer.Templates().Set(i, {true, kTemplateIdentifiers[i]});
  AddFloat(d, {"Max. Side", "Friction"}, "F/L2^2");
  AddFloat(d, {"Max. End", "Bearing"}, "F/L2^2");
  // Both LRFD factor columns default to 1.0 and are the columns that FillAashtoFactors overwrites.
  AddFloat(d, {"LRFD Resistance Factor", "(Side Friction)"}, "", 1.0);
  AddFloat(d, {"LRFD Resistance Factor", "(End Bearing)"}, "", 1.0);
}

void DeclareDepths(TGridTable& t) {
  t.SetCaption("Generated t-z curves");
  t.SetMinRows(1);
  t.SetMaxRows(20);
  AddFloat(t, {"Depth"}, "L2");
}

}  // namespace

ProjectTables::ProjectTables() {
  DeclareSand(tblDataSand);
  DeclareClay(tblDataClay, kSoilClay);
  DeclareClay(tblDataShale, kSoilShale);
  DeclareStrongRock(tblDataStrongRock, kSoilStrongRock);
  DeclareGravel(tblDataGravel);
  DeclareWeakRock(tblDataWeakRock);
  DeclareStrongRock(tblNewStrongRock, kSoilNewStrongRock);
  DeclareRollins(tblDataGravellysand, kSoilGravellySand);
  DeclareRollins(tblRollinsGravel, kSoilRollinsGravel);
  DeclareLayers(D);
  DeclareDepths(TblTZDepth);
  ResetToMinimum();
}

TGridTable& ProjectTables::Template(int soilType) {
  // The array is in code order, so code 1 is the sand table and code 9 the gravel table.
  TGridTable* templates[kSoilTypeCount] = {&tblDataSand,       &tblDataClay,     &tblDataShale,
                                           &tblDataStrongRock, &tblDataGravel,   &tblDataWeakRock,
                                           &tblNewStrongRock,  &tblDataGravellysand, &tblRollinsGravel};
  // A code of 0 or 10 throws before the array is indexed.
  if (soilType < 1 || soilType > kSoilTypeCount) throw EListError("Index out of bounds");
  return *templates[soilType - 1];
}

// TProjectState stores its tables in this order and PutState pairs them by index, so changing the
// order or the count makes earlier states no longer fit.
std::vector<TGridTable*> ProjectTables::AllTables() {
  return {&D,
          &tblDataSand,
          &tblDataClay,
          &tblDataShale,
          &tblDataStrongRock,
          &tblDataGravel,
          &tblDataWeakRock,
          &tblNewStrongRock,
          &tblDataGravellysand,
          &tblRollinsGravel,
          &TblTZDepth};
}

void ProjectTables::SetUnits(int units) {
  for (TGridTable* t : AllTables()) t->SetUnits(units);
}

bool ProjectTables::Changed() const {
  // The const_cast is only there to call the non-const AllTables; the tables are only read.
  for (TGridTable* t : const_cast<ProjectTables*>(this)->AllTables())
    if (t->Changed()) return true;
  return false;
}

void ProjectTables::ResetChanged() {
  for (TGridTable* t : AllTables()) t->ResetChanged();
}

void ProjectTables::ResetToMinimum() {
  // Emptying first makes the remaining rows fresh rows with the column defaults. The
  // templates go before D, whose new layer copies the sand template.
  std::vector<TGridTable*> order = {&tblDataSand,   &tblDataClay,      &tblDataShale,
                                    &tblDataStrongRock, &tblDataGravel, &tblDataWeakRock,
                                    &tblNewStrongRock, &tblDataGravellysand, &tblRollinsGravel,
                                    &D,             &TblTZDepth};
  for (TGridTable* t : order) {
    // Setting the count to 0 first makes every remaining row a fresh row, even when the table
    // already had MinRows rows.
    t->SetRowCount(0);
    t->SetRowCount(t->MinRows());
  }
}

}  // namespace korva::project
