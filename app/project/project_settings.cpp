/*
 * Moves the project's settings values between a Project and a settings::Settings value, in both
 * directions. CollectSettings copies the model fields and, for each row of D, reads the hidden
 * column of that row's parameter table only when the row's soil type uses it, keeping a value only
 * when it differs from its default. ApplySettings writes the model fields back, writes each layer
 * value into both parameter rows, and collects a message for each value it cannot place.
 * AashtoFactors maps a soil type code to fixed factors, and FillAashtoFactors writes them into D's
 * two LRFD columns.
 */
#include "project_settings.h"

#include <algorithm>
#include <type_traits>

namespace korva::project {

namespace {

TGridTable* layer_table(const ProjectTables& t, int row) {
  return t.D.GetDataValue(kColLayerData, row);
}

int layer_type(const ProjectTables& t, int row) { return t.D.GetIntValue(kColSoilType, row); }

bool is_rock(int type) { return type == kSoilStrongRock || type == kSoilNewStrongRock; }

}  // namespace

// Reads the top row only, since ApplySettings writes the same value into both rows. The default is
// returned when the row has no table, the type is not sand, or the table has no column kSandGecM.
double LayerSandM(const ProjectTables& t, int row) {
  TGridTable* p = layer_table(t, row);
  if (!p || layer_type(t, row) != kSoilSand || p->ColCount() <= kSandGecM) return settings::kDefaultSandM;
  return p->GetFloatValue(kSandGecM, kParamRowTop);
}

settings::StrengthTest LayerStrengthTest(const ProjectTables& t, int row) {
  TGridTable* p = layer_table(t, row);
  if (!p || layer_type(t, row) != kSoilClay || p->ColCount() <= kClayStrengthTest)
    return settings::kDefaultStrengthTest;
  // Only 1, 2 and 3 are cast to StrengthTest; any other stored value, such as 0 or 4, gives the
  // default.
  const int v = p->GetIntValue(kClayStrengthTest, kParamRowTop);
  return v >= 1 && v <= 3 ? static_cast<settings::StrengthTest>(v) : settings::kDefaultStrengthTest;
}

double LayerRockC(const ProjectTables& t, int row) {
  TGridTable* p = layer_table(t, row);
  if (!p || !is_rock(layer_type(t, row)) || p->ColCount() <= kRockGecC) return settings::kDefaultRockC;
  return p->GetFloatValue(kRockGecC, kParamRowTop);
}

settings::Settings CollectSettings(const Project& project) {
  const TProgramData& m = project.data;
  const ProjectTables& t = project.tables;
  settings::Settings s;
  // The version written is never lower than the program's kVersion, so a project read from an
  // older file is collected at the current version.
  s.version = std::max(m.SettingsVersion, settings::kVersion);
  s.method_set = m.MethodSet;
  s.scour_depth = m.ScourDepth;
  // Only a stored 1 counts as true; 0, 2 or any other value collects false.
  s.compare_method_sets = m.CompareMethodSets == 1;
  s.gec10_evaluation = m.Gec10Evaluation;
  s.gec10_round_phi = m.Gec10RoundPhi == 1;
  // Keys of s.layers are layer numbers from 1: row 0 goes in as key 1. A layer whose three values
  // all equal their defaults gets no entry.
  for (int row = 0; row < t.D.RowCount(); ++row) {
    settings::LayerSettings L;
    if (const double v = LayerSandM(t, row); v != settings::kDefaultSandM) L.sand_m = v;
    if (const auto v = LayerStrengthTest(t, row); v != settings::kDefaultStrengthTest) L.strength_test = v;
    if (const double v = LayerRockC(t, row); v != settings::kDefaultRockC) L.rock_c = v;
    if (!L.empty()) s.layers[row + 1] = L;
  }
  s.document = m.Document;
  s.loads = m.Loads;
  s.other = m.SettingsOther;
  s.outside = m.SettingsOutside;
  return s;
}

std::vector<std::string> ApplySettings(Project& project, const settings::Settings& s) {
  TProgramData& m = project.data;
  ProjectTables& t = project.tables;
  std::vector<std::string> problems;
  // The model fields are copied every time, whatever happens to the layer values below.
  m.SettingsVersion = s.version;
  m.MethodSet = s.method_set;
  m.ScourDepth = s.scour_depth;
  m.CompareMethodSets = s.compare_method_sets ? 1 : 0;
  m.Gec10Evaluation = s.gec10_evaluation;
  m.Gec10RoundPhi = s.gec10_round_phi ? 1 : 0;
  m.Document = s.document;
  m.Loads = s.loads;
  m.SettingsOther = s.other;
  m.SettingsOutside = s.outside;
  for (const auto& [n, L] : s.layers) {
    const std::string layer = "layer " + std::to_string(n);
    // A key past the last layer is reported and skipped. For example, with 3 layers and key 5 the
    // message is "layer 5: the project has 3 layers".
    if (n > t.D.RowCount()) {
      problems.push_back(layer + ": the project has " + std::to_string(t.D.RowCount()) + " layers");
      continue;
    }
    const int row = n - 1;
    const int type = layer_type(t, row);
    TGridTable* p = layer_table(t, row);
    // Writes one value into both the top and bottom parameter rows. The if constexpr picks
    // SetIntValue for the strength test, which is passed as an int, and SetFloatValue for the
    // double values.
    auto set_both = [p](int col, auto value) {
      for (int r = kParamRowTop; r <= kParamRowBottom; ++r) {
        if constexpr (std::is_same_v<decltype(value), int>) p->SetIntValue(col, r, value);
        else p->SetFloatValue(col, r, value);
      }
    };
    if (L.sand_m) {
      // A value whose layer type does not use it, or a row without a table, adds a message and
      // leaves the table unchanged.
      if (type == kSoilSand && p) set_both(kSandGecM, *L.sand_m);
      else problems.push_back(layer + ": sand_m is given, but the layer is not sand");
    }
    if (L.strength_test) {
      if (type == kSoilClay && p) set_both(kClayStrengthTest, static_cast<int>(*L.strength_test));
      else problems.push_back(layer + ": strength_test is given, but the layer is not clay");
    }
    if (L.rock_c) {
      if (is_rock(type) && p) set_both(kRockGecC, *L.rock_c);
      else problems.push_back(layer + ": rock_c is given, but the layer is not strong rock");
    }
  }
  return problems;
}

// Types without a case return known false with both factors 1. Uplift changes only the side
// factor; the base factor keeps its compression value.
ResistanceFactors AashtoFactors(int soilType, bool uplift) {
  ResistanceFactors f;
  switch (soilType) {
    case kSoilSand:
      f = {true, uplift ? 0.45 : 0.55, 0.50};
      break;
    case kSoilClay:
      f = {true, uplift ? 0.35 : 0.45, 0.40};
      break;
    case kSoilStrongRock:
    case kSoilNewStrongRock:
      f = {true, uplift ? 0.40 : 0.55, 0.50};
      break;
    default:
      break;
  }
  return f;
}

std::vector<int> FillAashtoFactors(Project& project) {
  ProjectTables& t = project.tables;
  // A KCYCL value of 2 selects the uplift side factors; any other value selects compression.
  const bool uplift = project.data.KCYCL == 2;
  std::vector<int> left;
  for (int row = 0; row < t.D.RowCount(); ++row) {
    const ResistanceFactors f = AashtoFactors(layer_type(t, row), uplift);
    // Layers of types without factors keep their LRFD values and are listed by number from 1. For
    // example, a weak rock layer in row 2 is listed as 3.
    if (!f.known) {
      left.push_back(row + 1);
      continue;
    }
    t.D.SetFloatValue(kColLrfdSideFriction, row, f.side);
    t.D.SetFloatValue(kColLrfdEndBearing, row, f.base);
  }
  return left;
}

}  // namespace korva::project
