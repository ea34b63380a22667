#include "win/WindowSystem.h"

#include <algorithm>
#include <functional>

#include "gfx/Canvas.h"
#include "win/ScreenInput.h"

namespace win {

WindowSystem& WindowSystem::Get() {
  static WindowSystem* system = new WindowSystem();  // lives as long as the process: windows outlive statics
  return *system;
}

WindowData* WindowSystem::Find(WindowHandle handle) {
  if (handle == nullptr) return nullptr;
  auto it = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
  return it != windows_.end() ? it->second.get() : nullptr;
}

WindowHandle WindowSystem::Register(Window* object, WindowHandle parentOrOwner, const Rect& rect,
                                    std::uint32_t style, std::uint32_t exStyle, int id,
                                    std::u16string_view text) {
  // Serial numbers, never reused: a handle kept after its window is gone resolves to nothing.
  auto handle = reinterpret_cast<WindowHandle>(nextSerial_);
  nextSerial_ += 4;
  auto data = std::make_unique<WindowData>();
  data->handle = handle;
  data->object = object;
  data->rect = NormalisedRect(rect);
  data->style = style;
  data->exStyle = exStyle;
  data->id = id;
  data->text = std::u16string(text);
  if ((style & Style::Child) != 0) {
    data->parent = parentOrOwner;
    Find(parentOrOwner)->children.push_back(handle);
  } else {
    data->owner = parentOrOwner;
    topLevels_.push_back(handle);
  }
  windows_.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(data));
  return handle;
}

void WindowSystem::Unregister(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return;
  std::vector<WindowHandle>* list = &topLevels_;
  if (WindowData* parent = Find(data->parent)) list = &parent->children;
  list->erase(std::remove(list->begin(), list->end(), handle), list->end());
  windows_.erase(reinterpret_cast<std::uintptr_t>(handle));
}

Result WindowSystem::Send(WindowHandle handle, MessageId id, WParam wParam, LParam lParam) {
  WindowData* data = Find(handle);
  if (data == nullptr || data->object == nullptr) return 0;
  return DispatchTo(*data->object, Message{handle, id, wParam, lParam});
}

std::vector<WindowHandle> WindowSystem::CompositionOrder() {
  std::vector<WindowHandle> order;
  order.reserve(topLevels_.size());
  // The top-level window an owned window stacks with: the root of its owner.
  auto stackRoot = [this](WindowHandle top) -> WindowHandle {
    WindowData* data = Find(top);
    return data != nullptr && data->owner != nullptr ? GetAncestorRoot(data->owner) : nullptr;
  };
  std::function<void(WindowHandle, bool)> emit = [&](WindowHandle top, bool topMost) {
    order.push_back(top);
    for (WindowHandle other : topLevels_) {
      WindowData* o = Find(other);
      if (o == nullptr || other == top || stackRoot(other) != top) continue;
      if (((o->exStyle & ExStyle::TopMost) != 0) != topMost) continue;
      if (std::find(order.begin(), order.end(), other) == order.end()) emit(other, topMost);
    }
  };
  for (bool topMost : {false, true}) {
    for (WindowHandle top : topLevels_) {
      WindowData* data = Find(top);
      if (data == nullptr || ((data->exStyle & ExStyle::TopMost) != 0) != topMost) continue;
      WindowHandle root = stackRoot(top);
      bool ownedInThisLayer = root != nullptr && root != top && Find(root) != nullptr &&
                              ((Find(root)->exStyle & ExStyle::TopMost) != 0) == topMost;
      if (ownedInThisLayer) continue;  // emitted above its owner
      if (std::find(order.begin(), order.end(), top) == order.end()) emit(top, topMost);
    }
  }
  return order;
}

void WindowSystem::BringToTop(WindowHandle handle) {
  auto it = std::find(topLevels_.begin(), topLevels_.end(), handle);
  if (it == topLevels_.end()) return;
  topLevels_.erase(it);
  topLevels_.push_back(handle);
  MarkScreenDirty(handle);
}

Point WindowSystem::ScreenOrigin(WindowHandle handle) {
  Point origin{0, 0};
  for (WindowData* data = Find(handle); data != nullptr; data = Find(data->parent)) {
    origin.x += Left(data->rect);
    origin.y += Top(data->rect);
  }
  return origin;
}

Rect WindowSystem::ScreenRect(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return Rect{};
  Point origin = ScreenOrigin(handle);
  return MakeRect(origin.x, origin.y, origin.x + Width(data->rect), origin.y + Height(data->rect));
}

bool WindowSystem::IsShown(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return false;
  for (; data != nullptr; data = Find(data->parent)) {
    if (!data->IsVisible() || data->destroying) return false;
  }
  return true;
}

bool WindowSystem::IsBlocked(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return true;
  for (; data != nullptr; data = Find(data->parent)) {
    if (data->IsDisabled()) return true;
  }
  return false;
}

bool WindowSystem::IsInSubtree(WindowHandle handle, WindowHandle root) {
  for (WindowData* data = Find(handle); data != nullptr; data = Find(data->parent)) {
    if (data->handle == root) return true;
  }
  return false;
}

void WindowSystem::MarkScreenDirty(WindowHandle handle) {
  Rect area = ScreenRect(handle);
  for (WindowData* parent = Find(GetParent(handle)); parent != nullptr; parent = Find(parent->parent)) {
    area = IntersectRect(area, ScreenRect(parent->handle));
  }
  ScreenInput::MarkDirty(area);
}

gfx::Surface& WindowSystem::EnsureSurface(WindowData& data) {
  const int w = std::max(1, Width(data.rect)), h = std::max(1, Height(data.rect));
  if (!data.surface || data.surface->Width() != w || data.surface->Height() != h) {
    data.surface = std::make_unique<gfx::Surface>(w, h);
  }
  return *data.surface;
}

void WindowSystem::PaintNow(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr || data->invalid.empty() || !IsShown(handle)) return;
  PaintInfo info{BoundingRect(data->invalid), data->invalid, data->erasePending};
  data->invalid.clear();
  data->erasePending = false;
  std::optional<PaintInfo> outer = data->currentPaint;
  data->currentPaint = info;
  Send(handle, Msg::Paint, 0, reinterpret_cast<LParam>(&info));
  if (WindowData* after = Find(handle)) after->currentPaint = outer;
}

bool WindowSystem::PaintPass() {
  std::vector<WindowHandle> pending;
  std::function<void(WindowHandle)> collect = [&](WindowHandle handle) {
    WindowData* data = Find(handle);
    if (data == nullptr || !data->IsVisible() || data->destroying) return;
    if (!data->invalid.empty()) pending.push_back(handle);
    for (WindowHandle child : data->children) collect(child);
  };
  for (WindowHandle top : CompositionOrder()) collect(top);
  for (WindowHandle handle : pending) PaintNow(handle);
  return !pending.empty();
}

}  // namespace win
