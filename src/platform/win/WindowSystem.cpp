/*
 * Keeps the table of live windows, keyed by handle, and answers from it where a window lies,
 * whether it shows, how the top-level windows stack and what has to paint next. Code passes
 * handles around and looks them up again after any message, since a handler may destroy windows
 * while it runs. The raw sibling lists run bottom to top; the composition order and the lists of
 * shown children are caches built from them on demand, so a change to a list, to visibility or to
 * the destroying state has to mark them stale. Invalid windows are queued once, then painted in a
 * pass sorted by that order.
 */
#include "win/detail/WindowSystem.h"

#include <algorithm>
#include <functional>

#include "gfx/Canvas.h"
#include "win/detail/ScreenInput.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

// Keeps the order of the remaining handles, which matters because these lists double as z-orders.
// A handle that isn't in the list changes nothing.
void EraseHandle(std::vector<WindowHandle>& list, WindowHandle handle) {
  auto it = std::find(list.begin(), list.end(), handle);
  if (it != list.end()) list.erase(it);
}

}  // namespace

WindowSystem& WindowSystem::Get() {
  static WindowSystem* system = new WindowSystem();  // lives as long as the process: windows outlive statics
  return *system;
}

// Null, stale and wrong-thread calls all give null, so callers need one check for the three. The
// pointer holds until the window is unregistered: adding other windows doesn't move the data,
// which has its own allocation.
WindowData* WindowSystem::Find(WindowHandle handle) {
  if (handle == nullptr || !detail::OnWindowThread("a window function")) return nullptr;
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
    // The parent must be live by now: the result is used without a test.
    WindowData* parent = Find(parentOrOwner);
    parent->children.push_back(handle);
    parent->shownChildrenValid = false;
  } else {
    // As Win32, only a top-level window owns: a child given as owner stands for its top-level ancestor.
    data->owner = GetAncestorRoot(parentOrOwner);
    if (WindowData* owner = Find(data->owner)) owner->owned.push_back(handle);
    // The end of the list is the top, so a new top-level window starts above the others of its
    // layer.
    topLevels_.push_back(handle);
    TopLevelsChanged();
  }
  // The handle entered its z-order list before this table. Nothing in between may rebuild the
  // composition order, which looks up each listed handle and uses the result unchecked.
  windows_.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(data));
  postable_.Add(handle);
  return handle;
}

bool WindowSystem::AcceptsPosts(WindowHandle handle) const { return postable_.Contains(handle); }

void WindowSystem::StopPosts(WindowHandle handle) { postable_.Remove(handle); }

// Unlinks first and erases last, because finding the lists needs the window's data, which the
// erase frees. Children and owned windows that still name this handle are left alone: their
// lookups simply find nothing from here on.
void WindowSystem::Unregister(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return;
  if (WindowData* owner = Find(data->owner)) EraseHandle(owner->owned, handle);
  if (std::vector<WindowHandle>* list = SiblingList(*data)) EraseHandle(*list, handle);
  windows_.erase(reinterpret_cast<std::uintptr_t>(handle));
  StopPosts(handle);
  // A window that owned popups may be the root they stacked with.
  TopLevelsChanged();
}

// Marks the caches stale before the caller has touched the list, so the caller must finish its
// change before anything reads them again. Null when a child's parent is gone.
std::vector<WindowHandle>* WindowSystem::SiblingList(WindowData& data) {
  SiblingsChanged(data);  // the caller may reorder them
  if (!data.IsChild()) return &topLevels_;
  WindowData* parent = Find(data.parent);
  return parent != nullptr ? &parent->children : nullptr;
}

void WindowSystem::SiblingsChanged(WindowData& data) {
  if (!data.IsChild()) {
    TopLevelsChanged();
  } else if (WindowData* parent = Find(data.parent)) {
    parent->shownChildrenValid = false;
  }
}

// The cache holds raw pointers, so a child must not be freed, shown, hidden or start its
// destruction without marking its parent's list stale.
const std::vector<WindowData*>& WindowSystem::ShownChildren(WindowData& data) {
  if (!data.shownChildrenValid) {
    data.shownChildren.clear();
    for (WindowHandle child : data.children) {
      WindowData* c = Find(child);
      if (c != nullptr && c->IsVisible() && !c->destroying) data.shownChildren.push_back(c);
    }
    data.shownChildrenValid = true;
  }
  return data.shownChildren;
}

// Unlike Deliver, this still reaches a window that is being destroyed. A result of 0 can mean no
// window as well as the handler's own answer.
Result WindowSystem::Send(WindowHandle handle, MessageId id, WParam wParam, LParam lParam) {
  WindowData* data = Find(handle);
  if (data == nullptr || data->object == nullptr) return 0;
  return DispatchTo(*data->object, Message{handle, id, wParam, lParam});
}

void WindowSystem::NotifyWatchers(WindowHandle handle, WParam changes) {
  WindowData* data = Find(handle);
  if (data == nullptr || data->watchers.empty()) return;
  // A copy: a listener may stop watching, or destroy either window, while it is told.
  const std::vector<WindowHandle> watchers = data->watchers;
  for (WindowHandle listener : watchers) {
    // Each listener is looked up afresh, since the one told before it may have destroyed it. If
    // the watched window itself goes midway, the rest are still told.
    if (WindowData* l = Find(listener); l != nullptr && !l->destroying && l->object != nullptr) {
      DispatchTo(*l->object,
                 Message{listener, Msg::WatchedWindowChanged, changes, reinterpret_cast<LParam>(handle)});
    } else if (WindowData* watched = Find(handle)) {
      EraseHandle(watched->watchers, listener);
    }
  }
}

// False tells the caller that no handler saw the message, so whatever it carries still has to be
// released. True says nothing about whether the handler acted on it.
bool WindowSystem::Deliver(const Message& m) {
  WindowData* data = Find(m.window);
  if (data == nullptr || data->destroying || data->object == nullptr) return false;
  DispatchTo(*data->object, m);
  return true;
}

std::unordered_map<std::uintptr_t, std::size_t> WindowSystem::TopLevelPlaces() const {
  std::unordered_map<std::uintptr_t, std::size_t> place;
  place.reserve(topLevels_.size());
  for (std::size_t i = 0; i < topLevels_.size(); ++i)
    place.emplace(reinterpret_cast<std::uintptr_t>(topLevels_[i]), i);
  return place;
}

// The reference is to a member that the next rebuild clears and refills; copy it before sending
// messages in a loop over it.
const std::vector<WindowHandle>& WindowSystem::CompositionOrder() {
  if (!orderValid_) RebuildCompositionOrder();
  return order_;
}

const std::vector<WindowHandle>& WindowSystem::ShownCompositionOrder() {
  if (!orderValid_) RebuildCompositionOrder();
  return shownOrder_;
}

// Turns the raw list into what is composed, lifting owned windows to just above their owners. With
// the list A, B, P and P owned by A, P is stacked with A, and the result is A, P, B.
void WindowSystem::RebuildCompositionOrder() {
  const std::size_t count = topLevels_.size();
  const auto place = TopLevelPlaces();
  auto indexOf = [&place](WindowHandle top) -> std::optional<std::size_t> {
    auto it = place.find(reinterpret_cast<std::uintptr_t>(top));
    return it != place.end() ? std::optional(it->second) : std::nullopt;
  };
  auto isTopMost = [this](WindowHandle top) { return (Find(top)->exStyle & ExStyle::TopMost) != 0; };

  // The top-level window an owned window stacks with (the root of its owner), and the windows that
  // stack with each one, bottom to top.
  std::vector<std::optional<std::size_t>> stackRoot(count);
  std::vector<std::vector<std::size_t>> stacked(count);
  for (std::size_t i = 0; i < count; ++i) {
    WindowData* data = Find(topLevels_[i]);
    if (data == nullptr || data->owner == nullptr) continue;
    stackRoot[i] = indexOf(GetAncestorRoot(data->owner));
    if (stackRoot[i] && *stackRoot[i] != i) stacked[*stackRoot[i]].push_back(i);
  }

  order_.clear();
  order_.reserve(count);
  std::vector<bool> emitted(count, false);
  // Marking a window before visiting those stacked on it keeps each from being emitted twice. The
  // recursion covers chains: a popup owned by P comes out right after P.
  std::function<void(std::size_t, bool)> emit = [&](std::size_t top, bool topMost) {
    emitted[top] = true;
    order_.push_back(topLevels_[top]);
    for (std::size_t other : stacked[top]) {
      if (!emitted[other] && isTopMost(topLevels_[other]) == topMost) emit(other, topMost);
    }
  };
  // Two passes put every top-most window after all the others.
  for (bool topMost : {false, true}) {
    for (std::size_t i = 0; i < count; ++i) {
      if (emitted[i] || isTopMost(topLevels_[i]) != topMost) continue;
      // A window waits for its owner only within the same layer. If P in the example were top-most
      // and A not, A would skip it and the second pass would emit it, giving A, B, P.
      const bool ownedInThisLayer =
          stackRoot[i] && *stackRoot[i] != i && isTopMost(topLevels_[*stackRoot[i]]) == topMost;
      if (!ownedInThisLayer) emit(i, topMost);  // else emitted above its owner
    }
  }

  shownOrder_.clear();
  for (WindowHandle top : order_) {
    WindowData* data = Find(top);
    if (data->IsVisible() && !data->destroying) shownOrder_.push_back(top);
  }
  orderValid_ = true;
}

// Owned windows needn't be moved along, as the rebuild places them over their owner: raising A in
// A, B, P gives the list B, P, A, composed as B, A, P.
void WindowSystem::BringToTop(WindowHandle handle) {
  auto it = std::find(topLevels_.begin(), topLevels_.end(), handle);
  if (it == topLevels_.end() || it + 1 == topLevels_.end()) return;  // already on top: nothing moves
  topLevels_.erase(it);
  topLevels_.push_back(handle);
  TopLevelsChanged();
  MarkScreenDirty(handle);
}

// Adds up positions to the top-level window, whose parent is null: a child at (10, 20) in a window
// at (100, 50) starts at (110, 70).
Point WindowSystem::ScreenOrigin(WindowHandle handle) {
  Point origin{0, 0};
  for (WindowData* data = Find(handle); data != nullptr; data = Find(data->parent)) {
    origin.x += data->rect.Left();
    origin.y += data->rect.Top();
  }
  return origin;
}

Rect WindowSystem::ScreenRect(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return Rect{};
  Point origin = ScreenOrigin(handle);
  return Rect::FromLTRB(origin.x, origin.y, origin.x + data->rect.width, origin.y + data->rect.height);
}

bool WindowSystem::IsShown(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr) return false;
  for (; data != nullptr; data = Find(data->parent)) {
    if (!data->IsVisible() || data->destroying) return false;
  }
  return true;
}

// A missing window counts as blocked, just as IsShown counts it as not shown, so a stale handle
// gets the restrictive answer from both.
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

// The window's own visibility isn't tested, so one that was just hidden still gets its old area
// composed again. Hidden ancestors end the walk, as nothing inside them shows.
void WindowSystem::MarkScreenDirty(WindowHandle handle) {
  Rect area = ScreenRect(handle);
  WindowData* data = Find(handle);
  for (WindowData* parent = data != nullptr ? Find(data->parent) : nullptr; parent != nullptr;
       parent = Find(parent->parent)) {
    if (!parent->IsVisible() || parent->destroying) return;
    area = area.Intersect(ScreenRect(parent->handle));
  }
  ScreenInput::MarkDirty(area);
}

// The stored list is in creation order; the copy is sorted bottom to top and stays valid if the
// caller destroys windows while going through it.
std::vector<WindowHandle> WindowSystem::OwnedWindows(WindowData& data) {
  std::vector<WindowHandle> owned = data.owned;
  if (owned.size() > 1) {
    const auto place = TopLevelPlaces();
    std::sort(owned.begin(), owned.end(), [&place](WindowHandle a, WindowHandle b) {
      return place.at(reinterpret_cast<std::uintptr_t>(a)) < place.at(reinterpret_cast<std::uintptr_t>(b));
    });
  }
  return owned;
}

// A size change replaces the surface instead of resizing it, so a paint in progress can keep
// drawing into the one it holds. The old pixels aren't carried over. Empty windows get 1 by 1.
const std::shared_ptr<gfx::Surface>& WindowSystem::EnsureSurface(WindowData& data) {
  const int w = std::max(1, data.rect.width), h = std::max(1, data.rect.height);
  if (!data.surface || data.surface->Width() != w || data.surface->Height() != h) {
    data.surface = std::make_shared<gfx::Surface>(w, h);
  }
  return data.surface;
}

void WindowSystem::PaintNow(WindowHandle handle) {
  WindowData* data = Find(handle);
  if (data == nullptr || data->invalid.empty() || !IsShown(handle)) return;
  PaintInfo info{BoundingRect(data->invalid), data->invalid, data->erasePending};
  // Cleared before the message goes out, so that parts invalidated by the handler remain for a
  // later paint.
  data->invalid.clear();
  data->erasePending = false;
  // Paints can nest when a handler forces another one on the same window; the outer paint's state
  // is put back afterwards, if the window still exists.
  std::optional<PaintInfo> outer = data->currentPaint;
  data->currentPaint = info;
  Send(handle, Msg::Paint, 0, reinterpret_cast<LParam>(&info));
  if (WindowData* after = Find(handle)) after->currentPaint = outer;
}

// The flag keeps a window from being queued twice. A hidden window isn't queued but keeps its
// invalid parts.
void WindowSystem::QueuePaint(WindowData& data) {
  if (data.paintQueued || !IsShown(data.handle)) return;
  data.paintQueued = true;
  paintQueue_.push_back(data.handle);
}

// The path of z-order places from the top-level window down: the second child of the first child
// of the third top-level window gets {2, 0, 1}. Vectors compare element by element and a prefix
// sorts first, so parents paint before their children and lower siblings before higher ones.
std::vector<std::size_t> WindowSystem::PaintOrderKey(WindowHandle handle) {
  std::vector<std::size_t> key;
  WindowData* data = Find(handle);
  for (; data != nullptr && data->parent != nullptr; data = Find(data->parent)) {
    const auto& siblings = Find(data->parent)->children;
    key.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), data->handle) -
                                           siblings.begin()));
  }
  if (data != nullptr) {
    const auto& order = CompositionOrder();
    key.push_back(
        static_cast<std::size_t>(std::find(order.begin(), order.end(), data->handle) - order.begin()));
  }
  std::reverse(key.begin(), key.end());
  return key;
}

bool WindowSystem::PaintPass() {
  std::vector<WindowHandle> queued;
  // Taking the whole queue leaves windows queued during this pass to the next one, so a handler
  // that keeps invalidating can't hold the pass forever.
  queued.swap(paintQueue_);
  std::vector<std::pair<std::vector<std::size_t>, WindowHandle>> pending;
  for (WindowHandle handle : queued) {
    WindowData* data = Find(handle);
    if (data == nullptr) continue;
    data->paintQueued = false;
    // Hidden since it was queued: showing it again queues it afresh.
    if (!data->invalid.empty() && IsShown(handle)) pending.emplace_back(std::vector<std::size_t>{}, handle);
  }
  if (pending.size() > 1) {
    // Keys are all taken before the first paint, since a handler may reorder windows.
    for (auto& [key, handle] : pending) key = PaintOrderKey(handle);
    std::sort(pending.begin(), pending.end());
  }
  // PaintNow checks each window again, because an earlier paint may have hidden, destroyed or
  // already painted it.
  for (const auto& entry : pending) PaintNow(entry.second);
  return !pending.empty();
}

}  // namespace win
