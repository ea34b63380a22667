/*
 * Lays out and paints a guide: a description, a panel with a column of caption and picture per
 * step, and an "ok" button. Creation fetches the fonts, the button and the description; the steps
 * wait for the first OnShow. Each showing then recomputes the rectangles and the panel path, and
 * painting only reads them, so a change to text or pictures needs a new layout before it is drawn
 * properly. Step rectangles are relative to the panel and get its origin added at paint time. "ok"
 * runs the owner's callable and then notifies the host.
 */
#include "controls/GuideWindow.h"

#include <cmath>
#include <utility>

#include "controls/ContentDialog.h"
#include "controls/ControlColours.h"
#include "controls/PlainColours.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "view/Utils.h"

namespace tarvel {
namespace {

constexpr gfx::Colour kPanelColour = gfx::Colour::FromRgb(0xF0, 0xF3, 0xFA);

// Measuring needs a real font even when the lookup gave none. The fallback is static so that the
// returned reference stays valid.
const gfx::Font& FontOrDefault(const gfx::Font* font) {
  static const gfx::Font fallback;
  return font != nullptr ? *font : fallback;
}

// The size a picture is drawn at: its pixel size times the host's scale; a missing picture is 0 x 0.
gfx::Size DrawnSize(const gfx::Bitmap* picture) {
  if (picture == nullptr) return {};
  return gfx::Size{static_cast<int>(static_cast<float>(picture->Width()) * g_dpiScale),
                   static_cast<int>(static_cast<float>(picture->Height()) * g_dpiScale)};
}

// The whole pixels a text rectangle touches, moved by `origin`: drawing in a rectangle cut short by a
// fraction would wrap a caption that was measured to fit on one line.
gfx::Rect CoveringRect(const TextRect& r, gfx::Point origin) {
  // Left and top round down, right and bottom round up: x 20.5 with width 99.2 ends at 119.7 and
  // gives 20 to 120, where plain truncation would leave a width of 99.
  const int left = static_cast<int>(std::floor(r.x));
  const int top = static_cast<int>(std::floor(r.y));
  const int right = static_cast<int>(std::ceil(r.x + r.width));
  const int bottom = static_cast<int>(std::ceil(r.y + r.height));
  return gfx::Rect::FromLTRB(left, top, right, bottom).Offset(origin);
}

// Leaves `bandUnit` at 0, as it depends on the panel height; GuideLayout fills it in during the
// same first layout.
GuideMetrics FirstLayoutMetrics() {
  GuideMetrics m;
  m.sideMargin = Scaled(30);
  m.topMargin = Scaled(30);
  m.bottomReserve = Scaled(60);
  m.captionInset = Scaled(20);
  m.textTop = Scaled(10);
  return m;
}

}  // namespace

GuideWindow::GuideWindow(const GuideConfig& config, std::optional<GuideMetrics>& metrics)
    : config_(config), metrics_(metrics) {}

// Destroyed here, while the members still exist, because messages sent during destruction can
// still reach ProcessMessage.
GuideWindow::~GuideWindow() { DestroyWindow(); }

win::WindowHandle GuideWindow::Create(win::WindowHandle parent, const gfx::Rect& rect,
                                      std::u16string_view name, std::uint32_t style, std::uint32_t exStyle,
                                      int id, void* createParam) {
  return CreateContentWindow(*this, parent, rect, name, style, exStyle, id, createParam);
}

bool GuideWindow::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create: return win::Handled(result, OnCreate());
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::CtlColorStatic:
    case win::Msg::CtlColorButton: return win::Handled(result, Transparent(*m.Colours()));
    // Reports the background as erased without drawing; PaintGuide fills the whole client area
    // itself.
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::Command:
      if (m.CommandId() != kOkButtonId || m.Sender() != okButton_.Handle()) return false;
      OnOk();
      return win::Handled(result, 0);
  }
  return false;
}

win::Result GuideWindow::OnCreate() {
  stepFont_ = GetGdiplusFont("font:gdiplus:16:normal");
  descriptionFont_ = GetGdiplusFont("font:gdiplus:17:normal");
  buttonFont_ = GetGdiplusFont("font:gdiplus:18:normal");
  bool usesAppName = config_.description.withAppName;
  for (const GuideText& caption : config_.captions) usesAppName = usesAppName || caption.withAppName;
  // Asked of the host only when some text uses the name, and before the first TranslateText call,
  // which reads `appName_`.
  if (usesAppName) appName_ = RequestHostText(command::kGetAppName);
  CreateOkButton();
  description_ = TranslateText(config_.description);
  return 0;
}

void GuideWindow::CreateOkButton() {
  CreateContentOkButton(okButton_, Handle(), buttonFont_, kOkButtonId, 20,
                        GetGdiColour("color:common:button:normal"),
                        GetGdiColour("color:common:button:pressed"));
}

std::u16string GuideWindow::TranslateText(const GuideText& text) const {
  std::u16string translated = Translate(text.key);
  if (!text.withAppName) return translated;
  return ReplacePlaceholders(translated, {{u"1", appName_}});
}

// Steps come before the layout, which needs their captions and picture sizes.
void GuideWindow::OnShow() {
  if (!stepsLoaded_) LoadSteps();
  GuideLayout();
  Invalidate(false);
}

// Once per window, whether or not the pictures load: a missing picture must not make every showing
// load again and add three more steps.
void GuideWindow::LoadSteps() {
  stepsLoaded_ = true;
  for (std::size_t i = 0; i < config_.captions.size(); ++i) {
    GuideStep step;
    step.text = TranslateText(config_.captions[i]);
    // Captions and pictures pair up by index. A step whose picture is missing is still added, so
    // its caption keeps its column.
    step.picture = LoadThemeImage(config_.pictures[i]);
    steps_.push_back(std::move(step));
  }
}

void GuideWindow::GuideLayout() {
  const gfx::Size client = GetClientRect().GetSize();
  // Read before the metrics are filled in, since `bandUnit` below must also be set on that first
  // pass only.
  const bool firstLayout = !metrics_.has_value();
  if (firstLayout) metrics_ = FirstLayoutMetrics();
  GuideMetrics& m = *metrics_;

  const int textWidth = client.width - 2 * m.sideMargin;
  const gfx::SizeF measured = gfx::MeasureText(description_, FontOrDefault(descriptionFont_), textWidth);
  descriptionRect_ = TextRect{static_cast<float>(m.sideMargin), static_cast<float>(m.topMargin),
                              static_cast<float>(textWidth), static_cast<float>(measured.height)};

  // One top margin above the description and one below it. A taller description pushes the panel
  // down and makes it shorter: in a client 500 high, with margins of 30, a text of 40 and a
  // reserve of 60, the panel starts at 100 and is 340 high.
  const int panelTop =
      static_cast<int>(descriptionRect_.height + static_cast<float>(m.topMargin + m.topMargin));
  panelRect_ = gfx::Rect{m.sideMargin, panelTop, textWidth, client.height - panelTop - m.bottomReserve};
  panelPath_ = view::Utils::CreateRoundRect(panelRect_, Scaled(8));
  // A panel height of 340 gives 85. Later layouts keep this value even if their panel height
  // differs.
  if (firstLayout) m.bandUnit = panelRect_.height / 4;

  if (!steps_.empty()) {
    // The check for steps guards this division. It rounds down, so leftover pixels stay at the
    // panel's right edge.
    const int columnWidth = panelRect_.width / static_cast<int>(steps_.size());
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      LayOutStep(steps_[i], static_cast<int>(i) * columnWidth, columnWidth, m);
    }
  }
  panelOrigin_ = panelRect_.Origin();
}

// Treats the column as four bands of `bandUnit`: the caption takes the first, and the picture is
// centred in the other three. With a unit of 85, a picture 200 high starts at 27 + 85 = 112; one
// higher than three bands reaches up into the caption's band.
void GuideWindow::LayOutStep(GuideStep& step, int columnLeft, int columnWidth, const GuideMetrics& m) const {
  const int u = m.bandUnit;
  const gfx::Size picture = DrawnSize(step.picture.get());
  step.pictureRect =
      gfx::Rect{static_cast<int>((columnWidth - picture.width) * 0.5 + columnLeft),
                static_cast<int>((3 * u - picture.height) / 2 + u), picture.width, picture.height};

  const gfx::SizeF caption = gfx::MeasureText(step.text, FontOrDefault(stepFont_));
  // A caption no wider than its picture is centred over it: 120 over a picture of 180 at x 330
  // starts at 360. A wider one gets the column less an inset on both sides, so a column of 280 at
  // 280 with insets of 20 gives x 300 and width 240. A missing picture has width 0, which sends
  // any visible caption the second way.
  if (caption.width <= picture.width) {
    step.textRect.x = static_cast<float>((picture.width - caption.width) * 0.5 + step.pictureRect.x);
    step.textRect.width = static_cast<float>(caption.width);
  } else {
    step.textRect.x = static_cast<float>(columnLeft + m.captionInset);
    step.textRect.width = static_cast<float>(columnWidth - 2 * m.captionInset);
  }
  step.textRect.y = static_cast<float>(m.textTop);
  // Ends the caption exactly at the bottom of the first band.
  step.textRect.height = static_cast<float>(u - m.textTop);
}

void GuideWindow::Paint() {
  win::PaintScope paint(Handle());
  PaintGuide(paint.Canvas());
}

void GuideWindow::PaintGuide(gfx::Canvas& canvas) const {
  canvas.FillRect(GetClientRect(), kWhite);
  canvas.SetAntialias(true);
  view::Utils::DrawTextInRect(canvas, description_, descriptionFont_, kBlack,
                              CoveringRect(descriptionRect_, {}));
  // Drawn before the steps, which lie on top of it.
  canvas.FillPath(panelPath_, kPanelColour);
  for (const GuideStep& step : steps_) {
    view::Utils::DrawTextInRectVerticalCenter(canvas, step.text, stepFont_, kBlack,
                                              CoveringRect(step.textRect, panelOrigin_));
    view::Utils::DrawImage(canvas, step.picture.get(), step.pictureRect.Offset(panelOrigin_));
  }
}

void GuideWindow::OnOk() {
  // Taken out before it runs: a callable that it hands over meanwhile stays for the next showing.
  if (okCallback) {
    std::function<void()> callback = std::move(okCallback);
    // A moved-from std::function has no specified content, so it is emptied explicitly to keep
    // "ok" from running it twice.
    okCallback = nullptr;
    callback();
  }
  // Sent with or without a callable, and after it has run, so the dialog is still up while the
  // callable works.
  Notify(nullptr, kEventClose);
}

}  // namespace tarvel
