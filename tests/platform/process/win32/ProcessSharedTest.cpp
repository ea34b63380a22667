// Two copies of the platform in one process, as a Windows host of our build and tarvel.dll are: this
// program is one, the probe DLLs (tests/fixtures/shared-state-probe) each carry another.

#include "win/win32/SystemHeaders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "basic/ZEVUtilityApp.h"
#include "win/ContainedFailure.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace {

// One probe DLL beside this program, and its functions.
class Probe {
 public:
  explicit Probe(const wchar_t* name) {
    std::vector<wchar_t> path(MAX_PATH);
    ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    module_ = ::LoadLibraryW((std::filesystem::path(path.data()).parent_path() / name).wstring().c_str());
  }
  bool Loaded() const { return module_ != nullptr; }
  template <class F>
  F* Get(const char* name) const {
    return reinterpret_cast<F*>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_ = nullptr;  // stays loaded: the copies share what it made
};

class ProcessSharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::RunLoop::Get().UseVirtualClock();
    win::SetContainedFailureListener([this](const std::string& what) { failures.push_back(what); });
  }
  void TearDown() override { win::SetContainedFailureListener({}); }
  std::vector<std::string> failures;
};

TEST_F(ProcessSharedTest, TwoCopiesOfOneBuildShareTheLoopItsClockAndTheScreen) {
  Probe probe(L"probe_same_build.dll");
  ASSERT_TRUE(probe.Loaded());
  ZEVUtilityApp::SetProductThemesDir("C:/theme");
  EXPECT_EQ(probe.Get<void*()>("ProbeRunLoop")(), &win::RunLoop::Get());
  EXPECT_EQ(probe.Get<void*()>("ProbeScreen")(), &win::Screen::Get());
  EXPECT_STREQ(probe.Get<const char*()>("ProbeThemesDir")(), "C:/theme/");

  // Its timer runs on this copy's virtual clock.
  win::RunLoop::Get().AdvanceBy(250);
  EXPECT_EQ(probe.Get<std::int64_t()>("ProbeNow")(), 250);
  probe.Get<void(int)>("ProbeArmTimer")(100);
  win::RunLoop::Get().AdvanceBy(99);
  EXPECT_EQ(probe.Get<int()>("ProbeFired")(), 0);
  win::RunLoop::Get().AdvanceBy(1);
  EXPECT_EQ(probe.Get<int()>("ProbeFired")(), 1);
}

TEST_F(ProcessSharedTest, ACopyOfAnotherBuildKeepsItsOwn) {
  Probe probe(L"probe_other_build.dll");
  ASSERT_TRUE(probe.Loaded());
  ZEVUtilityApp::SetProductThemesDir("C:/theme");
  EXPECT_NE(probe.Get<void*()>("ProbeRunLoop")(), &win::RunLoop::Get());
  EXPECT_NE(probe.Get<void*()>("ProbeScreen")(), &win::Screen::Get());
  EXPECT_STREQ(probe.Get<const char*()>("ProbeThemesDir")(), "");
}

// What the other copy's task or message handler throws is contained by that copy (each copy has an
// unwinder of its own: an exception crossing into this copy's frames would end the process).
TEST_F(ProcessSharedTest, WhatTheOtherCopyThrowsIsContainedThere) {
  Probe probe(L"probe_same_build.dll");
  ASSERT_TRUE(probe.Loaded());
  probe.Get<void()>("ProbePostThrowingTask")();
  win::RunLoop::Get().RunUntilIdle();
  const win::WindowHandle window = probe.Get<win::WindowHandle()>("ProbeThrowingWindow")();
  ASSERT_TRUE(win::IsWindow(window));
  EXPECT_EQ(win::SendMessage(window, win::Msg::User + 1, 0, 0), 0);
  EXPECT_EQ(::SendMessageW(reinterpret_cast<HWND>(window), WM_USER + 1, 0, 0), 0);
  win::DestroyWindow(window);
  EXPECT_EQ(failures, (std::vector<std::string>{"run loop: a task failed: probe task",
                                                "window message 0x401 failed: probe message",
                                                "window message 0x401 failed: probe message"}));
}

}  // namespace
