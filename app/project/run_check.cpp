/*
 * Checks a project against the engine's bounds before a run. AnalysisLimitProblem fills a
 * limits::Extent from the model, with every length in feet, and returns the first bound that
 * limits::FirstProblem names. Only when no bound is exceeded and the GEC-10 2018 set is chosen
 * does it go on to each layer's inputs and the scour depth. CheckSettingsSection writes the
 * project as file text and reads it back with the version 8 reader.
 */
#include "run_check.h"

#include <algorithm>

#include "frame/analysis_limits.h"
#include "project_file.h"
#include "project_tables.h"

namespace korva::project {

std::string AnalysisLimitProblem(const Project& project) {
  const TProgramData& m = project.data;
  const ProjectTables& t = project.tables;
  const bool si = m.fUnits == 2;
  // The engine works in ft; SI lengths are converted with its factor.
  const double ft = si ? limits::kFtPerMetre : 1.0;

  limits::Extent e;
  // A positive design depth PD selects design by length (METHOD 2), and a PD of 0 or less selects
  // design by load (METHOD 1). For example, PD = 40 gives 2 and PD = 0 gives 1.
  e.METHOD = m.PD > 0 ? 2 : 1;
  // Length variation and design charts are taken from the model only under design by length. Under
  // design by load both count as off, whatever the model holds.
  const int IPENT = e.METHOD == 2 ? m.IPENT : 0;
  const int IChart = e.METHOD == 2 ? m.IChart : 0;
  e.layers = t.D.RowCount();
  for (int r = 0; r < t.D.RowCount(); ++r)
    e.profile_bottom_ft = std::max(e.profile_bottom_ft, t.D.GetFloatValue(kColDepthBottom, r) * ft);
  e.settlements = IChart > 0 ? m.NPOINTPD : 0;
  e.tz_depths = m.PrintTZCurves == 1 ? t.TblTZDepth.RowCount() : 0;
  e.vary_length = IPENT > 0 || IChart > 0;
  e.charts = IChart > 0;

  const double design = e.METHOD == 1 ? m.LPD : m.PD;
  double PDMIN = m.PDMIN, PDINCR = m.PDINCR, DIAMINCR = m.DIAMINCR;
  if (e.vary_length)
    limits::ApplyVariationDefaults(e.charts, si, design, 6 * m.DSTART + m.TOPLENG + m.BS, PDMIN, PDINCR,
                                   &DIAMINCR);
  const double DIALIM = IPENT == 1 ? m.DSTART : m.DIALIM;
  e.first_length_ft = e.METHOD == 2 ? m.PD * ft : 0.0;
  e.min_length_ft = PDMIN * ft;
  e.length_step_ft = PDINCR * ft;
  e.d_start_ft = m.DSTART * ft;
  e.d_end_ft = std::max(m.DSTART, DIALIM) * ft;
  e.chart_d_step_ft = DIAMINCR * ft;
  e.print_step_ft = m.PINC * ft;
  e.top_length_ft = m.TOPLENG * ft;
  e.bottom_length_ft = m.BS * ft;
  // The engine reads a ratio of 1 as a straight shaft.
  e.bell_ratio = m.RATIO == 1 ? 0 : m.RATIO;
  e.bell_angle_deg = m.BELANGL;
  // The first general bound that is exceeded is returned at once, so the GEC-10 checks below run
  // only for a project inside every bound.
  if (std::string problem = limits::FirstProblem(e); !problem.empty()) return problem;

  // The GEC-10 2018 set: the inputs its methods need, and the scour depth within the profile.
  if (m.MethodSet == settings::MethodSet::kGec10_2018) {
    for (int r = 0; r < t.D.RowCount(); ++r) {
      const TGridTable* p = t.D.GetDataValue(kColLayerData, r);
      const int type = t.D.GetIntValue(kColSoilType, r);
      if (!p) continue;
      const int n_col = type == kSoilSand ? kSandBlowCounts : kClayBlowCounts;
      auto at = [&](int col, int row, bool integer) {
        return integer ? static_cast<double>(p->GetIntValue(col, row)) : p->GetFloatValue(col, row);
      };
      const bool sand = type == kSoilSand, clay = type == kSoilClay;
      // The layer number is 1-based. Blow counts are passed only for sand and cohesions only for
      // clay, each at the top and bottom rows; other types get zeros.
      const std::string problem = limits::Gec10LayerProblem(
          r + 1, type, sand ? at(n_col, kParamRowTop, true) : 0, sand ? at(n_col, kParamRowBottom, true) : 0,
          clay ? at(kClayCohesion, kParamRowTop, false) : 0, clay ? at(kClayCohesion, kParamRowBottom, false) : 0);
      if (!problem.empty()) return problem;
    }
    if (t.D.RowCount() > 0)
      if (std::string s = limits::ScourProblem(m.ScourDepth * ft, t.D.GetFloatValue(kColDepthBottom, t.D.RowCount() - 1) * ft, si);
          !s.empty())
        return s;
  }
  return {};
}

SettingsCheck CheckSettingsSection(Project& project) {
  // Read back with the project reader, which reads the section as the engine does.
  Project written;
  // Reads into a fresh Project, so the reader fills nothing of the caller's model; the reader's
  // error becomes the problem.
  const ReadResult r = ReadVersion8Text(written, ProjectFileText(project), project.data.FileName);
  return {r.error, r.warnings};
}

}  // namespace korva::project
