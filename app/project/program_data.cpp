#include "program_data.h"

#include <algorithm>

#include "units.h"

namespace korva::project {

TProgramData::TProgramData() {
  PDSETT = {0.1, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 1};
}

void TProgramData::InitPDSET() {
  PDSETT = {0.1, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 1};
  if (fUnits == 2)
    for (double& s : PDSETT) s /= kInchFactor;
}

void TProgramData::SetUnits(int v, ProjectTables& tables) {
  v = std::clamp(v, 1, 2);
  if (v != fUnits) {
    const bool to_english = v == 1;
    // Extended precision for the reciprocals, as the factors are given English per SI.
    auto factor = [to_english](double f) {
      return to_english ? f : static_cast<double>(1.0L / static_cast<long double>(f));
    };
    const double length = factor(kLengthFactor);
    const double inch = factor(kInchFactor);
    const double force = factor(kForceFactor);
    const double tons = factor(kTonsFactor);
    fUnits = v;
    tables.SetUnits(v);
    // The values of the fixed layout and of the settings section (scour depth, loads), each
    // through the one conversion of a stored value.
    const auto convert = [](double& x, double f) { x = ConvertUnitValue(x, f); };
    for (double* x : {&PINC, &DSTART, &DIALIM, &TOPLENG, &BS, &PD, &WTD, &ScourDepth}) convert(*x, length);
    convert(EPILE, force / (inch * inch));
    convert(LPD, tons);
    const int n = std::clamp(NPOINTPD, 0, static_cast<int>(PDSETT.size()));
    for (int i = 0; i < n; ++i) convert(PDSETT[static_cast<std::size_t>(i)], inch);
    for (std::optional<double>* x : {&Loads.service, &Loads.factored})
      if (*x) convert(**x, tons);
    if (Loads.tolerable_movement) convert(*Loads.tolerable_movement, inch);
  } else {
    tables.SetUnits(v);
  }
}

Project::Project() { Create(); }

void Project::Create() {
  data = TProgramData();
  tables.SetUnits(1);
  tables.ResetToMinimum();
  SetDataChanged(false);
}

void Project::SetDataChanged(bool v) {
  changed_ = v;
  if (!v) tables.ResetChanged();
}

}  // namespace korva::project
