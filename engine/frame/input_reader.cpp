/*
 * Reads a project file into ProjectInput, one list-directed read statement at a time, in the
 * file's fixed order: title, control lines, shaft line, layer count and design value, optional
 * length-variation and design-chart lines, type-dependent records for each layer, optional t-z
 * depths, then the settings section. Headers and warnings are echoed to the streams while reading.
 * to_internal_units converts a copy into ft, tons and tons/ft2, and extent_of with check_limits
 * measures that converted project against the engine's bounds. TARGET_LENGTH and DIAEND are set
 * only by the conversion. Every refusal throws InputError, and reordering the reads would shift
 * every later value.
 */
#include "input_reader.h"

#include <algorithm>
#include <cmath>

#include "message_texts.h"
#include "streams.h"

namespace korva {

namespace {

using Item = ListReader::Item;

// Names a value for messages: end 0 is the top record and any other end is the bottom, so at(1, 3,
// "PHI") is "PHI", the bottom-of-layer text and "3".
std::string at(int end, int layer, const char* name) {
  return std::string(name) + (end == 0 ? msg::kAtTopOfLayer : msg::kAtBottomOfLayer) +
         std::to_string(layer);
}

// Reads the records of one layer after its type and depth.
void read_layer_records(ListReader& in, LayerInput& L, int k) {
  // SOIL is read as a real, so the record layout is chosen by comparing its value; every code at
  // or below 3 shares one layout.
  const double s = L.SOIL;
  double phis = 0, phit = 0;
  auto factors = [&](std::vector<Item>& v, int e) {
    v.emplace_back(&phis, at(e, k, "PHIS"));
    v.emplace_back(&phit, at(e, k, "PHIT"));
  };
  // Each record ends with the layer's LRFD factors; the bottom record's values win.
  for (int e = 0; e < 2; ++e) {
    std::vector<Item> v;
    if (s <= 3) {
      // The CU slot carries the name DELTA for code 1; after the loop it is also assigned to
      // DELTA.
      v = {{&L.NC[e], at(e, k, "NC")},         {&L.GAMMA[e], at(e, k, "GAMMA")},
           {&L.PHI[e], at(e, k, "PHI")},       {&L.CU[e], at(e, k, s == 1 ? "DELTA" : "CU")},
           {&L.BLOWS[e], at(e, k, "BLOWS")},   {&L.TRANLM[e], at(e, k, "TRANLM")},
           {&L.QMAX[e], at(e, k, "QMAX")}};
    } else if (s == 4 || s == 7) {
      v = {{&L.QUR[e], at(e, k, "QUR")},     {&L.QUCON[e], at(e, k, "QUCON")},
           {&L.CS[e], at(e, k, "CS")},       {&L.DISCT[e], at(e, k, "DISCT")},
           {&L.BDS[e], at(e, k, "BDS")},     {&L.TRANLM[e], at(e, k, "TRANLM")},
           {&L.EL[e], at(e, k, "EL")},       {&L.RQD[e], at(e, k, "RQD")},
           {&L.QMAX[e], at(e, k, "QMAX")}};
    } else if (s == 5) {
      v = {{&L.GAMMA[e], at(e, k, "GAMMA")}, {&L.BLOWS[e], at(e, k, "BLOWS")},
           {&L.NU[e], at(e, k, "NU")},       {&L.EL[e], at(e, k, "EL")},
           {&L.BDS[e], at(e, k, "BDS")},     {&L.TRANLM[e], at(e, k, "TRANLM")},
           {&L.QMAX[e], at(e, k, "QMAX")}};
    } else if (s == 6) {
      v = {{&L.QUR[e], at(e, k, "QUR")},         {&L.ICOND[e], at(e, k, "ICOND")},
           {&L.SLUMP[e], at(e, k, "SLUMP")},     {&L.WRDELTA[e], at(e, k, "WRDELTA")},
           {&L.BDS[e], at(e, k, "BDS")},         {&L.TRANLM[e], at(e, k, "TRANLM")},
           {&L.EL[e], at(e, k, "EL")},           {&L.RQD[e], at(e, k, "RQD")},
           {&L.QMAX[e], at(e, k, "QMAX")}};
    } else if (s == 8 || s == 9) {
      v = {{&L.GAMMA[e], at(e, k, "GAMMA")},   {&L.BLOWS[e], at(e, k, "BLOWS")},
           {&L.COEF[e], at(e, k, "BETA")},     {&L.TRANLM[e], at(e, k, "TRANLM")},
           {&L.QMAX[e], at(e, k, "QMAX")}};
    } else {
      return;  // an unknown code above 3 has no records: the next values are the next layer
    }
    factors(v, e);
    // Each record is one read statement, so it starts on a new line; the top and bottom records
    // cannot share a line.
    in.read(v);
    // The factors are stored on both passes, so the bottom record overwrites the top's. A "/" or
    // an empty value in the bottom record keeps the top's value, because both records read into
    // the same locals.
    L.PHIS = phis;
    L.PHIT = phit;
  }
  // Only after both records do codes up to 3 read ISIDE (code 1 only) and then one line with the
  // top and bottom COEF.
  if (s <= 3) {
    if (s == 1) in.read({{&L.ISIDE, msg::kIsideOfLayer + std::to_string(k)}});
    in.read({{&L.COEF[0], at(0, k, "COEF")}, {&L.COEF[1], at(1, k, "COEF")}});
    if (s == 1) L.DELTA = L.CU;
  }
}

void refuse(const std::string& what) { throw InputError(what); }

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The settings section after the fixed layout: the method set, the scour depth, the comparison
// and the per-layer inputs of the GEC-10 2018 methods. Any problem refuses the project: a
// setting that cannot be read, or text after the fixed layout that is not the section, is
// never passed over silently. A key this version does not know is a warning of the run.
void read_settings(const ListReader& in, ProjectInput& p, Streams& out) {
  // The section is parsed from the lines after the last one consumed. Only the first problem
  // refuses the project, but every warning is written.
  const settings::ReadResult r = settings::ReadSection(in.lines(), in.line_number());
  if (!r.problems.empty())
    refuse(msg::kSettingsSection + upper(settings::Describe(r.problems.front())));
  for (const settings::Problem& w : r.warnings)
    out.put(kMessages, std::string("\n     ") + msg::kWarningBanner + "\n     " + msg::kSettingsSection +
                           upper(settings::Describe(w)) + "\n");
  const settings::Settings& s = r.settings;
  p.METHOD_SET = s.method_set;
  p.SCOUR = s.scour_depth;
  p.COMPARE = s.compare_method_sets;
  p.GEC_EVALUATION = s.gec10_evaluation;
  p.GEC_ROUND_PHI = s.gec10_round_phi;
  p.DOCUMENT = s.document;
  p.LOADS = s.loads;
  for (const auto& [number, L] : s.layers) {
    const int n = number;  // a structured binding is not captured by every compiler
    auto problem = [&](const char* name, const std::string& why) {
      refuse(msg::kSettingsGives + std::string("LAYER.") + std::to_string(n) + "." + upper(name) +
             msg::kSettingsForLayer + std::to_string(n) + why);
    };
    // A layer-number message names the first key the entry sets: sand_m, then strength_test, then
    // rock_c.
    const char* name = L.sand_m ? "sand_m" : L.strength_test ? "strength_test" : "rock_c";
    // refuse throws, so a layer number above NLAYER never reaches the index below.
    if (n > p.NLAYER)
      problem(name, msg::kSettingsNoSuchLayer1 + std::to_string(p.NLAYER) + msg::kSettingsNoSuchLayer2);
    LayerInput& layer = p.layers[static_cast<std::size_t>(n - 1)];
    // Each setting is accepted only for its layer type; a mismatch refuses the project instead of
    // ignoring the value.
    const int type = layer.type();
    if (L.sand_m) {
      if (type != kSand) problem("sand_m", msg::kSettingsWrongType);
      layer.SAND_M = *L.sand_m;
    }
    if (L.strength_test) {
      if (type != kClay) problem("strength_test", msg::kSettingsWrongType);
      layer.STRENGTH_TEST = *L.strength_test;
    }
    if (L.rock_c) {
      if (type != kStrongRockSideOrBase && type != kStrongRock) problem("rock_c", msg::kSettingsWrongType);
      layer.ROCK_C = *L.rock_c;
    }
  }
}

}  // namespace

ProjectInput read_project(ListReader& in, Streams& out) {
  ProjectInput p;
  p.TITLE = in.read_text(72, msg::kProjectTitle);
  out.write(kReport, "(5X,A72)", {p.TITLE});
  out.put(kTzFile, "");
  out.write(kTzFile, "(5X,A72)", {p.TITLE});
  out.put(kTzFile, "\n");
  out.put(kTzFile,
          "     NOTE: TZ AND QW CURVES DATA ARE AVAILABLE ONLY FOR SAND AND CLAY LAYERS.\n");
  out.put(kTzFile, "");
  out.write(kConsole, "(5X,A72)", {p.TITLE});

  // The unit system has its own line; the next three reads are one line group each.
  in.read({{&p.IUNIT, msg::kUnitSystem}});
  in.read({{&p.METHOD, "METHOD"},
           {&p.KCYCL, "KCYCL"},
           {&p.RCYCL, "RCYCL"},
           {&p.PINC, "PINC"},
           {&p.IMOD, "IMOD"},
           {&p.NLRFD, "NLRFD"},
           {&p.IPENT, "IPENT"},
           {&p.IChart, "ICHART"},
           {&p.UseElevation, "USEELEVATION"},
           {&p.ValElevation, "VALELEVATION"},
           {&p.PrintTZCurves, "PRINTTZCURVES"}});
  in.read({{&p.DSTART, "DSTART"},
           {&p.DIALIM, "DIALIM"},
           {&p.RATIO, "RATIO"},
           {&p.BELANG, "BELANG"},
           {&p.TOPLEN, "TOPLEN"},
           {&p.BS, "BS"},
           {&p.Ec, "EC"}});
  in.read({{&p.NLAYER, msg::kNumberOfLayers},
           {&p.WTD, "WTD"},
           {&p.P_DGH, msg::kDesignLoadOrDepth},
           {&p.FST, "FST"},
           {&p.FSB, "FSB"}});
  // The header is written before the layer count is checked, so the echo shows a count that is
  // then refused.
  write_run_header(p, out);
  if (p.NLAYER < 1 || p.NLAYER > kMaxLayers) refuse(limits::LayerCountProblem(p.NLAYER));

  // This is in the user's units because nothing is converted yet: DSTART 3, TOPLEN 2 and BS 1 give
  // 6 * 3 + 2 + 1 = 21.
  const double min_length = 6 * p.DSTART + p.TOPLEN + p.BS;
  if (p.IPENT > 0) {
    in.read({{&p.PDMIN, msg::kVariationPdmin},
             {&p.PDINCR, msg::kVariationPdincr}});
    limits::ApplyVariationDefaults(false, p.si(), p.P_DGH, min_length, p.PDMIN, p.PDINCR, nullptr);
  }
  // When both IPENT and ICHART are set, this line follows the variation line and overwrites PDMIN
  // and PDINCR.
  if (p.IChart > 0) {
    in.read({{&p.PDMIN, msg::kChartsPdmin},
             {&p.PDINCR, msg::kChartsPdincr},
             {&p.DIAMINCR, msg::kChartsDiamincr},
             {&p.NPOINTPD, msg::kNumberOfSettlements}});
    // The count is checked before the vector is sized; a negative count gives no settlements.
    if (p.NPOINTPD > kMaxSettlements) refuse(limits::SettlementCountProblem(p.NPOINTPD));
    p.PDSETT.assign(static_cast<std::size_t>(std::max(p.NPOINTPD, 0)), 0.0);
    std::vector<Item> v;
    for (std::size_t i = 0; i < p.PDSETT.size(); ++i)
      v.emplace_back(&p.PDSETT[i], msg::kSettlement + std::to_string(i + 1));
    in.read(v);
    limits::ApplyVariationDefaults(true, p.si(), p.P_DGH, min_length, p.PDMIN, p.PDINCR, &p.DIAMINCR);
  }

  p.layers.resize(static_cast<std::size_t>(p.NLAYER));
  for (int k = 1; k <= p.NLAYER; ++k) {
    LayerInput& L = p.layers[static_cast<std::size_t>(k - 1)];
    in.read({{&L.SOIL, msg::kSoilTypeOfLayer + std::to_string(k)},
             {&L.DEPTH, msg::kBottomDepthOfLayer + std::to_string(k)}});
    read_layer_records(in, L, k);
    // A limit of (almost) zero means "no limit".
    for (TopBottom* v : {&L.TRANLM, &L.QMAX})
      for (double& x : *v)
        if (std::fabs(x) < 1e-10) x = 1e10;
  }
  warn_profile_depth(p, out);

  if (p.PrintTZCurves == 1) {
    in.read({{&p.NTZ, msg::kNumberOfTzDepths}});
    if (p.NTZ > kMaxTzDepths) refuse(limits::TzDepthCountProblem(p.NTZ));
    p.TZDEP.assign(static_cast<std::size_t>(std::max(p.NTZ, 0)), 0.0);
    // Unlike the settlements, each t-z depth is its own read statement and so starts its own line.
    for (std::size_t i = 0; i < p.TZDEP.size(); ++i)
      in.read({{&p.TZDEP[i], msg::kTzDepth + std::to_string(i + 1)}});
  }
  // The settings must come last because they are parsed from whatever follows the last line
  // consumed.
  read_settings(in, p, out);
  return p;
}

void write_run_header(const ProjectInput& p, Streams& out) {
  const bool si = p.si();
  // METHOD 1 echoes P_DGH as a load and METHOD 2 as a depth; any other method echoes nothing here.
  if (p.METHOD == 1) {
    out.echo(si ? "(/,/,5X,'TOTAL LOAD =',F10.1,' KN',/,5X,'------------',/,/)"
                : "(/,/,5X,'TOTAL LOAD =',F10.1,' TONS',/,5X,'------------',/,/)",
             {p.P_DGH});
  } else if (p.METHOD == 2) {
    out.echo(si ? "(/,/,5X,'PROPOSED DEPTH =',F10.1,' M',/,5X,'----------------',/,/)"
                : "(/,/,5X,'PROPOSED DEPTH =',F10.1,' FT',/,5X,'----------------',/,/)",
             {p.P_DGH});
  }
  if (p.KCYCL == 2) {
    out.write(kReport, "(5X,'REDUCTION FACTOR APPLIED FOR UPLIFT FRICTION =',F6.3,/,5X,46('-'),/,/)",
              {p.RCYCL});
  }
  out.echo("(5X,'NUMBER OF LAYERS =',I5,/,5X,18('-'),/,/)", {p.NLAYER});
  out.echo(si ? "(5X,'WATER TABLE DEPTH =',F10.1,' M',/,5X,19('-'),/,/)"
              : "(5X,'WATER TABLE DEPTH =',F10.1,' FT.',/,5X,19('-'),/,/)",
           {p.WTD});
}

ProjectInput to_internal_units(const ProjectInput& raw) {
  ProjectInput p = raw;
  // BaseOf treats any ratio other than 0 as a bell, so a ratio of 1 is cleared to keep a straight
  // shaft unbelled.
  if (p.RATIO == 1) p.RATIO = 0;  // a ratio of 1 is a straight shaft
  // A limit below the start gives DIAEND = DSTART, and the diameter loop then runs a single
  // diameter.
  p.DIAEND = std::max(p.DSTART, p.DIALIM);
  p.TARGET_LENGTH = p.METHOD == 2 ? p.P_DGH : 0.0;

  // Moduli to tons/ft2: English lb/in2 * 144/2000, SI kN/m2 * 20.885/2000.
  const double modulus = p.si() ? 20.885 / 2000.0 : 144.0 / 2000.0;
  // Moduli are scaled for both systems before the SI-only return: English Ec 3,000,000 lb/in2
  // becomes 216,000 tons/ft2.
  p.Ec *= modulus;
  for (LayerInput& L : p.layers)
    for (double& x : L.EL) x *= modulus;

  // For an English project, all inputs apart from the moduli are already in the internal units.
  if (!p.si()) return p;

  constexpr double kFt = limits::kFtPerMetre;
  constexpr double kTons = 0.1124;    // kN to tons
  constexpr double kPcf = 6.3659;     // kN/m3 to lb/ft3
  constexpr double kPsf = 20.885;     // kN/m2 to lb/ft2
  // The one design value is converted as a load even when it is a depth; the target
  // length carries the depth in ft.
  p.TARGET_LENGTH *= kFt;
  p.P_DGH *= kTons;
  for (double* x : {&p.WTD, &p.PDMIN, &p.PDINCR, &p.DIAMINCR, &p.DSTART, &p.DIALIM, &p.DIAEND,
                    &p.TOPLEN, &p.BS, &p.PINC, &p.SCOUR})
    *x *= kFt;
  for (double& z : p.TZDEP) z *= kFt;
  for (LayerInput& L : p.layers) {
    L.DEPTH *= kFt;
    // Stresses and limits go to lb/ft2 and unit weights to lb/ft3. Entries not listed, such as
    // PHI, BLOWS and RQD, keep their values. EL was already scaled as a modulus. The 1e10 that
    // stands for no limit is scaled too, to about 2.09e11.
    for (int e = 0; e < 2; ++e) {
      L.GAMMA[e] *= kPcf;
      L.CU[e] *= kPsf;
      L.TRANLM[e] *= kPsf;
      L.QMAX[e] *= kPsf;
      L.QUR[e] *= kPsf;
      L.QUCON[e] *= kPsf;
      L.CS[e] *= kFt;
      L.DISCT[e] *= kFt;
      L.BDS[e] *= kFt;
    }
  }
  return p;
}

limits::Extent extent_of(const ProjectInput& p) {
  limits::Extent e;
  e.METHOD = p.METHOD;
  e.layers = p.NLAYER;
  // The profile bottom is the deepest layer depth, not necessarily the last layer's, starting from
  // 0.
  for (const LayerInput& L : p.layers) e.profile_bottom_ft = std::max(e.profile_bottom_ft, L.DEPTH);
  // Counts of features that are switched off are zeroed, so FirstProblem does not test them.
  e.settlements = p.IChart > 0 ? p.NPOINTPD : 0;
  e.tz_depths = p.PrintTZCurves == 1 ? p.NTZ : 0;
  e.vary_length = p.IPENT > 0 || p.IChart > 0;
  e.charts = p.IChart > 0;
  e.first_length_ft = p.TARGET_LENGTH;
  e.min_length_ft = p.PDMIN;
  e.length_step_ft = p.PDINCR;
  e.d_start_ft = p.DSTART;
  e.d_end_ft = p.DIAEND;
  e.chart_d_step_ft = p.DIAMINCR;
  e.print_step_ft = p.PINC;
  e.top_length_ft = p.TOPLEN;
  e.bottom_length_ft = p.BS;
  e.bell_ratio = p.RATIO;
  e.bell_angle_deg = p.BELANG;
  return e;
}

void check_limits(const ProjectInput& p) {
  // Only the first problem found is reported.
  const std::string problem = limits::FirstProblem(extent_of(p));
  if (!problem.empty()) refuse(problem);
}

void warn_profile_depth(const ProjectInput& p, Streams& out) {
  // Both values are in the user's length unit here.
  if (p.METHOD != 2 || p.layers.empty()) return;
  // The negated test also skips the warning when either value is NaN.
  if (!(p.P_DGH > p.layers.back().DEPTH)) return;
  const std::string block = std::string("\n\n     ") + msg::kWarningBanner + "\n     " +
                            msg::kDesignDepthBelowProfile + "\n";
  out.put(kMessages, block);
  out.put(kReport, block);
}

}  // namespace korva
