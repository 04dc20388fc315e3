/*
 * Computes the combined-plot diagrams and runs the small dialog that switches and scales them. The
 * size-factor helpers step, parse and print the factor. BuildCombinedDiagrams turns a graph's
 * three curves into line strips and maximum labels in world coordinates, with the two number
 * formatters writing the label text. TDlgPileDiagrams edits a TCombinedPlotFlags held by reference
 * and calls the view's callback after each change through Changed(), which stays silent while
 * LoadFromFlags copies the flags back into the controls.
 */
#include "combined_plots.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "evaluator.h"
#include "program_data.h"

namespace korva::results {

// ---- Size factor ----------------------------------------------------------------------------

namespace {

// n times 10^k, computed so that 0.1, 0.2 ... come out as the nearest doubles (n / 10^-k
// rounds once, n * 0.1 would round twice).
double Scaled(int n, int k) {
  // For k < 0 this divides by an exact power of ten, so Scaled(2, -1) is 2 / 10, the nearest
  // double to 0.2.
  return k >= 0 ? n * std::pow(10.0, k) : n / std::pow(10.0, -k);
}

}  // namespace

// The factor is split into an integer mantissa e and a power k, and one step moves e by one. For
// example, 0.3 gives k = -1 and e = 3, so up gives 0.4 and down gives 0.2.
double SizeFactorStep(double v, bool up) {
  if (!std::isfinite(v) || v <= 0) return 1.0;
  int k = static_cast<int>(std::floor(std::log10(v)));
  // log10 may land just beside an exact power of ten; put the mantissa into [1, 10).
  if (v / Scaled(1, k) >= 10.0 * (1.0 - 1e-12)) ++k;
  // This lowers k when log10 landed just above the power, leaving the mantissa just under 1.
  if (v / Scaled(1, k) < 1.0 - 1e-12) --k;
  // The integer part of the mantissa, tolerant of 0.3 / 0.1 = 2.9999999999999996.
  const int e = static_cast<int>(std::floor(v / Scaled(1, k) + 1e-9));
  // A mantissa within 1e-9 of 10 counts as 10, so stepping up moves to 2 of the next power.
  if (up) return e >= 10 ? Scaled(20, k) : Scaled(e + 1, k);
  // Down from a mantissa of 1 goes to 9 of the power below, so 1 becomes 0.9 and 10 becomes 9.
  return e <= 1 ? Scaled(9, k - 1) : Scaled(e - 1, k);
}

// Leading and trailing spaces and tabs are trimmed, and all-blank text gives nullopt. A zero or
// negative number is returned as it is; SizeFactorStep and BuildCombinedDiagrams later treat it as
// 1.
std::optional<double> ParseSizeFactor(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  const auto v = project::ParseDecimal(std::string_view(text).substr(first, last - first + 1));
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::string SizeFactorText(double factor) { return project::FormatGeneral(factor, 15); }

// ---- Diagram geometry -------------------------------------------------------------------------

TRgb CombinedCurveColor(int curve) {
  // The default branch colours kTotalCapacity and any other index blue.
  switch (curve) {
    case kSkinFriction: return {255, 0, 0};
    case kTipResistance: return {0, 255, 0};
    default: return {0, 0, 255};
  }
}

const TGraphPlot& CombinedSource(const TGraphCatalogue& catalogue, const TCombinedPlotFlags& flags) {
  // Only the value 1 selects kPltCombineD; any other value selects kPltCombine.
  return catalogue[flags.ShowUltimateResults == 1 ? kPltCombineD : kPltCombine];
}

std::string DiagramLabelText(double value) {
  char buf[64];
  const double a = std::fabs(value);
  // Zero falls in the exponent branch because |0| <= 0.001, so it prints as "0.000E+00".
  const bool exponent = a <= 0.001 || a >= 100000 || !std::isfinite(value);
  const auto res = exponent ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 3)
                            : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
  std::string s(buf, res.ptr);
  // std::to_chars writes a lower-case 'e', such as "1.235e+05", and the labels use 'E'.
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string DiagramValueText(double value) {
  if (!std::isfinite(value)) return "-";
  if (value == 0) return "0";
  // Rounded to three significant digits; the exponent of that rounding sets the decimals.
  char buf[64];
  // Precision 2 in scientific form keeps three significant digits, so 476.3 becomes "4.76e+02"
  // with an exponent of 2. Rounding can carry, so 999.6 becomes "1.00e+03".
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 2);
  std::string sci(buf, res.ptr);
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  // 2.5e6 has an exponent of 6 and is returned as "2.50E+06", and 0.000457 is returned as
  // "4.57E-04".
  if (exponent < -3 || exponent >= 6) {
    sci[e] = 'E';
    return sci;
  }
  double rounded = value;
  // This reads back only the rounded mantissa text before 'e', so the fixed form below shows the
  // three-digit value rather than the full one.
  std::from_chars(buf, buf + e, rounded);  // the mantissa
  rounded *= std::pow(10.0, exponent);
  // The number of decimals is 2 minus the exponent, with at least 0. For example, 12345 gives 1.23
  // × 10^4 = 12300 with 0 decimals, 1.5 gives "1.50" and 0.00123 gives "0.00123".
  res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, std::max(0, 2 - exponent));
  return {buf, res.ptr};
}

TCombinedDiagrams BuildCombinedDiagrams(const TGraphPlot& graph, const project::TProgramData& data,
                                        const TCombinedPlotFlags& flags) {
  TCombinedDiagrams out;
  // Lines beyond the third are ignored, and a graph with fewer lines gives fewer curves.
  const int curves = std::min(graph.LineCount(), 3);

  // Depths of every point (on an elevation axis, the reference elevation less the value),
  // reduced by the shaft's stick-up BS.
  std::vector<std::vector<TFloatPoint>> pts(static_cast<std::size_t>(curves));
  for (int c = 0; c < curves; ++c) {
    for (const TFloatPoint& p : graph.Lines(c).Data) {
      double d = graph.Yreversed ? graph.ReferenceElevation - p.y : p.y;
      if (data.BS > 0) d = std::max(0.0, d - data.BS);
      pts[static_cast<std::size_t>(c)].push_back({p.x, d});
    }
  }

  // m over all three curves; each curve's own largest |x| (first on ties).
  double m = 0.0;
  std::vector<int> maxAt(static_cast<std::size_t>(curves), -1);
  for (int c = 0; c < curves; ++c) {
    const auto& cp = pts[static_cast<std::size_t>(c)];
    double best = -1.0;
    for (std::size_t j = 0; j < cp.size(); ++j) {
      const double a = std::fabs(cp[j].x);
      if (a > best) {
        best = a;
        maxAt[static_cast<std::size_t>(c)] = static_cast<int>(j);
      }
    }
    m = std::max(m, best);
  }
  // All values zero (or unusable): there is no scale, so nothing is drawn.
  if (!(m > 0) || !std::isfinite(m)) return out;

  double factor = flags.UltimateEffectsFactor;
  if (!std::isfinite(factor) || factor <= 0) factor = 1.0;
  const double D = data.DSTART;
  // For example, with DSTART 0.6 and factor 1, w is 1.2, so the point of largest |x| reaches x =
  // 0.6 + 1.2 = 1.8 and a negative value extends back across the axis side.
  const double w = 2.0 * D * factor;
  out.MaxAbs = m;
  out.Width = w;

  const bool shown[3] = {flags.ShowSkinFriction, flags.ShowTipResistance, flags.ShowTotalCapacity};
  for (int c = 0; c < curves; ++c) {
    if (!shown[c]) continue;
    const auto& cp = pts[static_cast<std::size_t>(c)];
    for (std::size_t j = 0; j + 1 < cp.size(); ++j) {
      const TFloatPoint& a = cp[j];
      const TFloatPoint& b = cp[j + 1];
      TDiagramStrip s;
      s.Curve = c;
      s.Color = CombinedCurveColor(c);
      // Each strip runs up the base line x = D from depth b to depth a, then out to a's value and
      // across to b's value. The strip is left open at b.
      s.Points = {{D, 0.0, -b.y}, {D, 0.0, -a.y}, {D + a.x / m * w, 0.0, -a.y}, {D + b.x / m * w, 0.0, -b.y}};
      // Only the last segment of a curve closes back to the base line, so a curve of 3 points
      // gives 2 strips, the second with 5 points.
      if (j + 2 == cp.size()) s.Points.push_back({D, 0.0, -b.y});
      out.Strips.push_back(std::move(s));
    }
    if (flags.ShowUltimateEffectsValues && maxAt[static_cast<std::size_t>(c)] >= 0) {
      const TFloatPoint& p = cp[static_cast<std::size_t>(maxAt[static_cast<std::size_t>(c)])];
      TDiagramLabel l;
      l.Curve = c;
      l.Value = p.x;
      l.Depth = p.y;
      // The label sits half a diameter beyond the tip of its curve's largest value.
      l.At = {1.5 * D + p.x / m * w, 0.0, -p.y};
      // The value in the results' units, to the plot data's three significant digits
      // ("476 tons", "-1.50 kN").
      l.Text = DiagramValueText(p.x);
      // A unit is appended only when ExpandUnits returns a non-empty string.
      if (const std::string unit = ExpandUnits(graph.XUnits, graph.Units()); !unit.empty()) l.Text += " " + unit;
      out.Labels.push_back(std::move(l));
    }
  }
  return out;
}

// ---- The dialog -------------------------------------------------------------------------------

QPoint PileDiagramsPosition(const QRect& mainFrame, const QSize& dialogSize) {
  // For example, a frame at (0, 0) of 1200 × 800 and a 200 × 300 dialog give x = 900 - 100 = 800
  // and y = 400 - 150 = 250. The two min calls only limit the right and bottom edges.
  int x = mainFrame.left() + mainFrame.width() * 3 / 4 - dialogSize.width() / 2;
  int y = mainFrame.top() + mainFrame.height() / 2 - dialogSize.height() / 2;
  x = std::min(x, mainFrame.left() + mainFrame.width() - dialogSize.width());
  y = std::min(y, mainFrame.top() + mainFrame.height() - dialogSize.height());
  return QPoint(x, y);
}

TDlgPileDiagrams::TDlgPileDiagrams(TCombinedPlotFlags& flags, std::function<void()> changed,
                                   QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), flags_(flags), changed_(std::move(changed)) {
  setWindowTitle(tr("Combined Plots"));
  // The dialog deletes itself when closed; the flags it edits belong to the caller and outlive it.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* layout = new QVBoxLayout(this);
  showPlots_ = new QCheckBox(tr("Show Plots"), this);
  layout->addWidget(showPlots_);

  auto* select = new QGroupBox(tr("Select Plots"), this);
  auto* selectLayout = new QVBoxLayout(select);
  ultimate_ = new QRadioButton(tr("Ultimate Effects"), select);
  design_ = new QRadioButton(tr("ASD/LRFD Effects"), select);
  selectLayout->addWidget(ultimate_);
  selectLayout->addWidget(design_);
  layout->addWidget(select);

  auto* resultsHeading = new QLabel(tr("Select Results"), this);
  skin_ = new QCheckBox(tr("Skin Friction"), this);
  tip_ = new QCheckBox(tr("Tip Resistance"), this);
  total_ = new QCheckBox(tr("Total Capacity"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{resultsHeading, skin_, tip_, total_}) layout->addWidget(w);

  auto* optionsHeading = new QLabel(tr("Options"), this);
  maximum_ = new QCheckBox(tr("Show Maximum Values"), this);
  layout->addWidget(optionsHeading);
  layout->addWidget(maximum_);
  auto* factorRow = new QHBoxLayout;
  auto* factorLabel = new QLabel(tr("Size Factor"), this);
  factor_ = new QLineEdit(this);
  factor_->setMaximumWidth(80);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(18, 12);
    arrows->addWidget(b);
  }
  factorRow->addWidget(factorLabel);
  factorRow->addWidget(factor_);
  factorRow->addLayout(arrows);
  factorRow->addStretch();
  layout->addLayout(factorRow);

  close_ = new QPushButton(tr("Close"), this);
  layout->addWidget(close_);
  // The window manager centres the caption in the title bar between its icon and buttons
  // (about three title bar heights on either side): wide enough for the whole caption.
  QFont bold = font();
  bold.setBold(true);
  const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  // The title's bold width plus six title-bar heights leaves the caption room between the icon and
  // the buttons.
  setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + 6 * bar);

  // "Show Plots" and Close are left out of this list, so they stay enabled while the other
  // controls follow the flag.
  dependent_ = {select, resultsHeading, skin_, tip_, total_, optionsHeading, maximum_,
                factorLabel, factor_, up_, down_};

  information = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

  connect(showPlots_, &QCheckBox::toggled, this, [this](bool on) {
    flags_.ShowUltimateEffects = on;
    EnableControls();
    Changed();
  });
  // Switching radios toggles both buttons, and only the one turned on writes the flag, so each
  // switch calls Changed once.
  connect(ultimate_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    flags_.ShowUltimateResults = 0;
    Changed();
  });
  connect(design_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    flags_.ShowUltimateResults = 1;
    Changed();
  });
  // A pointer to member lets one lambda form write each of the four bool flags.
  auto flagBox = [this](QCheckBox* box, bool TCombinedPlotFlags::*flag) {
    connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
      flags_.*flag = on;
      Changed();
    });
  };
  flagBox(skin_, &TCombinedPlotFlags::ShowSkinFriction);
  flagBox(tip_, &TCombinedPlotFlags::ShowTipResistance);
  flagBox(total_, &TCombinedPlotFlags::ShowTotalCapacity);
  flagBox(maximum_, &TCombinedPlotFlags::ShowUltimateEffectsValues);
  // While typing, a number is taken at once and anything else waits; on Enter or leaving
  // the edit, text that is not a number is refused.
  connect(factor_, &QLineEdit::textEdited, this, [this] { TakeFactorText(false); });
  connect(factor_, &QLineEdit::editingFinished, this, [this] { TakeFactorText(true); });
  connect(up_, &QToolButton::clicked, this, [this] { StepFactor(true); });
  connect(down_, &QToolButton::clicked, this, [this] { StepFactor(false); });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);

  LoadFromFlags();
}

void TDlgPileDiagrams::LoadFromFlags() {
  // The setChecked calls below emit toggled, and their handlers write the same values back.
  // loading_ keeps those handlers from calling the view's callback.
  loading_ = true;
  showPlots_->setChecked(flags_.ShowUltimateEffects);
  (flags_.ShowUltimateResults == 1 ? design_ : ultimate_)->setChecked(true);
  skin_->setChecked(flags_.ShowSkinFriction);
  tip_->setChecked(flags_.ShowTipResistance);
  total_->setChecked(flags_.ShowTotalCapacity);
  maximum_->setChecked(flags_.ShowUltimateEffectsValues);
  factor_->setText(QString::fromStdString(SizeFactorText(flags_.UltimateEffectsFactor)));
  EnableControls();
  loading_ = false;
}

void TDlgPileDiagrams::PlaceBeside(const QWidget* mainWindow) {
  if (!mainWindow) return;
  // The dialog is sized first so that frameGeometry holds its final size before it is placed.
  adjustSize();
  move(PileDiagramsPosition(mainWindow->frameGeometry(), frameGeometry().size()));
}

void TDlgPileDiagrams::StepFactor(bool up) {
  flags_.UltimateEffectsFactor = SizeFactorStep(flags_.UltimateEffectsFactor, up);
  factor_->setText(QString::fromStdString(SizeFactorText(flags_.UltimateEffectsFactor)));
  Changed();
}

bool TDlgPileDiagrams::TakeFactorText(bool report) {
  const std::string text = factor_->text().toStdString();
  // Blank text leaves the factor unchanged and shows no message, even when report is set.
  if (text.find_first_not_of(" \t") == std::string::npos) return false;
  if (const auto v = ParseSizeFactor(text)) {
    // An unchanged value does not call Changed, so pressing Enter or leaving the edit does not
    // rebuild the scene again.
    if (*v != flags_.UltimateEffectsFactor) {
      flags_.UltimateEffectsFactor = *v;
      Changed();
    }
    return true;
  }
  // reporting_ stops a call made while the message box is open, such as one caused by the edit
  // losing focus to the box, from showing a second message.
  if (report && !reporting_) {
    reporting_ = true;
    // The last accepted factor replaces the refused text before the message appears.
    factor_->setText(QString::fromStdString(SizeFactorText(flags_.UltimateEffectsFactor)));
    information(tr("'%1' is not a valid size factor. Enter a number.").arg(QString::fromStdString(text)));
    reporting_ = false;
  }
  return false;
}

bool TDlgPileDiagrams::event(QEvent* e) {
  // The flags are held by reference and may have changed while the dialog was inactive, so each
  // activation reloads the controls.
  if (e->type() == QEvent::WindowActivate) LoadFromFlags();
  return QDialog::event(e);
}

void TDlgPileDiagrams::EnableControls() {
  for (QWidget* w : dependent_) w->setEnabled(flags_.ShowUltimateEffects);
}

void TDlgPileDiagrams::Changed() {
  // This stays silent during LoadFromFlags, and an empty callback is allowed.
  if (loading_) return;
  if (changed_) changed_();
}

}  // namespace korva::results
