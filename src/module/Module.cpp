/*
 * Keeps the state shared by the whole module and carries its requests to the host. A request is a
 * zeroed record that the caller fills, the context's callback receives, and the caller then reads
 * for the answer. With no context the record stays as it was, so an answer field left at zero
 * reads as null.
 */
#include "module/Module.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tarvel {

ModuleContext* g_context = nullptr;
std::int32_t registrationValue = 0;
ImageTable* imageTable = nullptr;
std::atomic<DevicePanel*> g_devicePanel{nullptr};
float g_dpiScale = 1.0f;
std::int32_t nextEntryId = 5000;

CommandRequest NewRequest(const char* name) {
  CommandRequest request;
  std::memset(&request, 0, sizeof request);
  request.name = name;
  return request;
}

void SendCommand(CommandRequest& request) {
  if (g_context == nullptr || g_context->sendCommand == nullptr) return;
  g_context->sendCommand(&request);
}

void SendCommand(const char* name) {
  CommandRequest request = NewRequest(name);
  SendCommand(request);
}

std::u16string RequestHostText(const char* name) {
  CommandRequest request = NewRequest(name);
  SendCommand(request);
  if (request.wideText == nullptr) return {};
  const std::u16string_view answer(request.wideText);
  // One unit beyond the limit is kept on purpose: with exactly 1024, CutText would return early
  // and could leave half a surrogate pair at the end.
  std::u16string text(answer.substr(0, kLongestHostText + 1));
  std::free(const_cast<char16_t*>(request.wideText));
  CutText(text, kLongestHostText);
  return text;
}

void CutText(std::u16string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  text.resize(limit);
  // A high surrogate left last has lost its partner: "ab" plus a pair, cut to 3, ends as "ab".
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

int Scaled(int length) { return static_cast<int>(static_cast<float>(length) * g_dpiScale); }

gfx::Bitmap* TableImage(const char* path) {
  if (imageTable == nullptr || path == nullptr) return nullptr;
  auto it = imageTable->find(path);
  return it == imageTable->end() ? nullptr : it->second;
}

}  // namespace tarvel
