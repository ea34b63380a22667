// The USB-debugging guide of the connection window: the solution shown with its switches, the pages of
// its entries, the layout of the guide's controls and its painting.

#include <algorithm>

#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "connect/SolutionData.h"
#include "connect/UsbDebugLayout.h"
#include "connect/UsbDebugSolutions.h"
#include "controls/PlainColours.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"
#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel {
namespace {

// All three channels are 0x51, so the byte order of a GDI colour value makes no difference here.
const gfx::Colour kTitleColour = gfx::Colour::FromGdi(0x515151);

std::u16string TranslatedName(const std::u16string& name) {
  // An empty name stays empty: it hides the switch (and the catalogue's header is no name).
  return name.empty() ? std::u16string() : Translate(gfx::ToUtf8(name).c_str());
}

}  // namespace

// Entering UsbDebugging: the solution for this device, the brand list once, the brand box's text.
void ConnectWindow::RequestSolution() {
  // The request goes out with a null solution and is read right after Notify, so an observer has
  // to fill it in during the call. If it stays null, ApplySolution leaves the window without a
  // current solution.
  VendorSolutionRequest byVendor{vendorKey_, nullptr};
  Notify(&byVendor, kEventSolutionForVendor);
  ApplySolution(byVendor.solution);
  view::ComboBox& combo = controls_->brandCombo;
  // Filled once and then kept; while it is still empty, the next call asks again. The strings are
  // added in list order, so an index into brandList_ is also the index of the brand in the combo
  // box.
  if (brandList_.empty()) {
    Notify(&brandList_, kEventBrandList);
    for (const std::u16string& brand : brandList_) combo.AddString(TranslatedName(brand));
  }
  // The dropped list marks the brand the box shows (Enter and Down start from it); the box keeps the
  // untranslated name.
  const std::u16string name = currentSolution_ != nullptr ? currentSolution_->name : std::u16string();
  // Compared by untranslated name, since brandList_ holds those. A solution that is no listed
  // brand, such as the general one when the settings do not list it, leaves the box without a
  // selection but still shows its name.
  const auto listed = std::find(brandList_.begin(), brandList_.end(), name);
  combo.SetCurSel(listed != brandList_.end() ? static_cast<int>(listed - brandList_.begin())
                                             : view::ComboBox::kNoSelection);
  combo.SetEditText(name);
}

// The order matters: ShowGuideExtras works on the switches of currentSolution_, so the old ones
// must be hidden before the pointer changes, or they would stay on the window beside the new ones.
void ConnectWindow::ApplySolution(const std::shared_ptr<BrandUsbDebugSolution>& solution) {
  ShowGuideExtras(false);
  currentSolution_ = solution;
  if (solution == nullptr) return;
  // A reference to the map's slot, created null for a solution seen for the first time and filled
  // below. The data is keyed by the solution object, so going back to an earlier brand finds its
  // switches, selection and pages as they were left.
  std::shared_ptr<SolutionData>& data = solutionData_[solution];
  if (data == nullptr) {
    data = std::make_shared<SolutionData>();
    CreateSwitches(*data);
  }
  ShowGuideExtras(true);
}

SolutionData* ConnectWindow::CurrentSolutionData() const {
  if (currentSolution_ == nullptr) return nullptr;
  const auto it = solutionData_.find(currentSolution_);
  return it != solutionData_.end() ? it->second.get() : nullptr;
}

// One switch per guide entry of the current solution, then the first switch selected. Clicks are routed
// for the ids up to kLastGuideSwitchId only: once they are used up, entries get no switch (nothing is
// shown that could not be clicked) and their solution shows what its switches select.
void ConnectWindow::CreateSwitches(SolutionData& data) {
  const Resources& r = *resources_;
  const UsbGuideMetrics& g = UsbGuideMetrics::Get();
  for (const std::shared_ptr<ImageSolution>& entry : currentSolution_->entries) {
    // Pages and switches get one element for each entry, a null switch included, so that one index
    // serves the entries, their pages and their switches.
    data.pages.push_back(0);
    // The id counter is not reset here, so each solution opened for the first time uses up more of
    // the range.
    if (nextSwitchId_ > kLastGuideSwitchId) {
      data.switches.push_back(nullptr);
      continue;
    }
    // A null entry counts as one without a name: its switch is created, but hidden.
    const std::u16string text = TranslatedName(entry != nullptr ? entry->name : std::u16string());
    auto button = std::make_unique<DebugSwitchButton>();
    button->Create(Handle(), nextSwitchId_++, !text.empty());
    // SetText measures the text with this font and these margins, so they have to be set before
    // it. Creating the window has already put in the default font, which stays when the bold one
    // is missing.
    if (r.plus15Bold != nullptr) button->font = r.plus15Bold;
    button->hMargin = g.switchMargin[0];
    button->vMargin = g.switchMargin[1];
    button->rounded = true;
    button->cornerRadius = g.switchRadius;
    button->outerBackground = kWhite;
    button->shown = !text.empty();
    button->state = DebugSwitchButton::Normal;
    button->SetText(text, r.buttonPressed);
    // The map only borrows the pointer, while data.switches owns the button. It has to be entered
    // before the move below empties `button`.
    data.switchesByHandle.emplace(button->Handle(), button.get());
    data.switches.push_back(std::move(button));
  }
  // Takes the first switch that exists, even one hidden for lack of text, so that the guide has a
  // selected entry from the start. When no entry got a switch, guideSelection is left as it was.
  for (const auto& button : data.switches) {
    if (button == nullptr) continue;
    data.guideSelection = button->Handle();
    button->state = DebugSwitchButton::Selected;
    button->Invalidate(false);
    break;
  }
}

// Every section but the guide hides the switches; a switch without text stays hidden.
void ConnectWindow::ShowGuideExtras(bool show) {
  const SolutionData* data = CurrentSolutionData();
  if (data == nullptr) return;
  for (const auto& button : data->switches) {
    if (button != nullptr) button->ShowWindow(show && button->shown);
  }
}

// True when the selection changed.
bool ConnectWindow::OnGuideSwitch(win::WindowHandle clicked) {
  SolutionData* data = CurrentSolutionData();
  if (data == nullptr) return false;
  // Only switches of the current solution are known here; any other window's handle changes
  // nothing.
  const auto found = data->switchesByHandle.find(clicked);
  if (found == data->switchesByHandle.end()) return false;
  // The old switch is reset by hand because the buttons know nothing of each other. A click on the
  // switch already selected returns false before anything is touched.
  if (data->guideSelection) {
    if (*data->guideSelection == clicked) return false;
    if (const auto old = data->switchesByHandle.find(*data->guideSelection);
        old != data->switchesByHandle.end()) {
      old->second->state = DebugSwitchButton::Normal;
      old->second->Invalidate(false);
    }
  }
  data->guideSelection = clicked;
  found->second->state = DebugSwitchButton::Selected;  // a press has marked it already
  return true;
}

void ConnectWindow::OnGuidePage(bool advance) {
  SolutionData* data = CurrentSolutionData();
  if (data == nullptr) return;
  const std::optional<std::size_t> selected = data->SelectedIndex();
  if (!selected) return;
  // Taken before the page changes, because GuideItems reads the page number; afterwards the old
  // places could no longer be worked out.
  const std::vector<GuideItem> before = GuideItems();
  data->pages[*selected] = advance ? 1 : 0;
  controls_->advanceButton.ShowWindow(!advance);
  controls_->backButton.ShowWindow(advance);
  LayoutControls();
  InvalidateGuideChanges(before);
}

GuidePage ConnectWindow::CurrentGuidePage() const {
  const SolutionData* data = CurrentSolutionData();
  if (data == nullptr) return GuidePage{};
  const std::optional<std::size_t> selected = data->SelectedIndex();
  // Without a valid selection the page is empty and has both arrows off, so callers need no check
  // of their own. The entry passed on below may itself be null.
  if (!selected || *selected >= currentSolution_->entries.size()) return GuidePage{};
  const gfx::Rect content = GuideContent(ConnectMetrics::Get(), GetClientRect().GetSize());
  return LayoutGuidePage(content, currentSolution_->entries[*selected].get(), data->pages[*selected]);
}

// The switch row and the arrows; only in UsbDebugging.
void ConnectWindow::LayoutGuide() {
  Controls& c = *controls_;
  const gfx::Rect content = GuideContent(ConnectMetrics::Get(), GetClientRect().GetSize());
  if (const SolutionData* data = CurrentSolutionData()) {
    std::vector<DebugSwitchButton*> shown;
    std::vector<gfx::Size> sizes;
    for (const auto& button : data->switches) {
      if (button == nullptr || !button->shown) continue;
      shown.push_back(button.get());
      // The size the text asks for, not the window's present one, so a switch narrowed in a small
      // window gets its width back when there is room again.
      sizes.push_back(gfx::Size{button->width, button->height});
    }
    const std::vector<gfx::Rect> row = LayoutSwitchRow(
        content, sizes,
        PlaceBrandCombo(ConnectMetrics::Get()).Right() + UsbGuideMetrics::Get().switchRowLeftGap);
    // Hidden switches were left out of both lists, so row[i] belongs to shown[i]. Moving the
    // window leaves the button's own `width` alone, which is how its painting can tell that it was
    // narrowed.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->MoveWindow(row[i]);
  }
  const GuidePage page = CurrentGuidePage();
  c.backButton.MoveWindow(PlaceBackArrow(content, c.backButton.GetClientRect().GetSize()));
  c.advanceButton.MoveWindow(PlaceAdvanceArrow(content, c.advanceButton.GetClientRect().GetSize()));
  c.backButton.ShowWindow(page.showBack);
  c.advanceButton.ShowWindow(page.showAdvance);
}

// Painting and the comparison of before and after both use this list, so what is repainted matches
// what is drawn. The items borrow images and caption texts from the current solution and must not
// outlive it.
std::vector<GuideItem> ConnectWindow::GuideItems() const {
  std::vector<GuideItem> items;
  if (CurrentSolutionData() == nullptr) return items;
  const Resources& r = *resources_;
  const gfx::Rect content = GuideContent(ConnectMetrics::Get(), GetClientRect().GetSize());
  const GuidePage page = CurrentGuidePage();
  for (const GuidePicture& picture : page.pictures) {
    items.push_back(GuideItem{picture.dest, picture.image, picture.source, {}});
  }
  // Without the font only pictures are listed. PaintUsbDebugging relies on this when it
  // dereferences font16 for a caption.
  if (r.font16 == nullptr) return items;
  for (const GuidePicture& picture : page.pictures) {
    for (const ImageCaption& caption : picture.image->captions) {
      CaptionPlace place;
      if (caption.text.empty() ||
          !PlaceCaption(content, picture.unshiftedLeft, caption.start, caption.end, place)) {
        continue;
      }
      // Measured at the width limit, so a long caption wraps and its box grows in height instead
      // of running on.
      const int height = gfx::MeasureText(caption.text, *r.font16, place.widthLimit).Ceil().height;
      items.push_back(
          GuideItem{CaptionBox(content, place, height, picture.dest.y), nullptr, {}, caption.text});
    }
  }
  return items;
}

// Two passes are needed: the first repaints where something was drawn that is now gone, the second
// where something new appears. A picture that moves is in both, with its old box and its new one;
// an item equal in both lists is not repainted.
void ConnectWindow::InvalidateGuideChanges(const std::vector<GuideItem>& before) {
  const std::vector<GuideItem> after = GuideItems();
  const auto invalidateMissing = [this](const std::vector<GuideItem>& items,
                                        const std::vector<GuideItem>& in) {
    for (const GuideItem& item : items) {
      if (std::find(in.begin(), in.end(), item) == in.end()) InvalidateRect(item.box, false);
    }
  };
  invalidateMissing(before, after);
  invalidateMissing(after, before);
}

void ConnectWindow::PaintUsbDebugging(gfx::Canvas& canvas) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const UsbGuideMetrics& g = UsbGuideMetrics::Get();
  Resources& r = *resources_;
  const gfx::Rect content = GuideContent(m, GetClientRect().GetSize());

  canvas.DrawLine(gfx::Point{content.x, content.y}, gfx::Point{content.Right(), content.y},
                  gfx::Pen{r.titleBackground, static_cast<double>(Scaled(2))});
  for (const GuideItem& item : GuideItems()) {
    if (item.image != nullptr) {
      r.drawList.AddImage(item.image->bitmap.get(), item.box, item.source);
    } else {
      canvas.DrawText(item.text, *r.font16, kBlack, item.box);
    }
  }
  if (r.font16Bold != nullptr) {
    const gfx::Size title = gfx::MeasureText(r.guideTitle, *r.font16Bold).Ceil();
    canvas.DrawText(r.guideTitle, *r.font16Bold, kTitleColour,
                    gfx::Rect{m.guideLeft, g.titleTop, title.width, title.height},
                    gfx::TextFormat::SingleLine());
  }
}

}  // namespace tarvel
