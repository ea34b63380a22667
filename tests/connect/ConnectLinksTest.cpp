// Link markup, the link rules and the events the connection window sends its observer.

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "ConnectFixture.h"
#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "connect/SolutionRequests.h"
#include "controls/LinkMarkup.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"
#include "module/ZEVObserver.h"
#include "platform/basic/TempFolder.h"
#include "view/ComboBox.h"
#include "view/LinkControl.h"

namespace tarvel::test {
namespace {

TEST(LinkMarkupTest, ReplaceAllDoesNotRescanItsReplacements) {
  std::u16string text = u"a|b|c";
  EXPECT_EQ(ReplaceAll(text, u"|", u"||"), 2);
  EXPECT_EQ(text, u"a||b||c");
  // A replacement that holds the pattern ends the search after it: the call terminates.
  std::u16string marks = u"|a|";
  EXPECT_EQ(ReplaceAll(marks, u"|", u"<|>"), 2);
  EXPECT_EQ(marks, u"<|>a<|>");
  std::u16string none = u"plain";
  EXPECT_EQ(ReplaceAll(none, u"|", u"x"), 0);
  // An empty pattern would match at every position without moving forward, so it has to count as
  // no match.
  EXPECT_EQ(ReplaceAll(none, u"", u"x"), 0);
}

// In a translated text "|" opens a link and "$" closes it. The markup form turns each pair into an
// anchor, and all pairs of one call share the one address; the plain form only drops the marks.
// Text without marks comes back unchanged, even when an address is given.
TEST(LinkMarkupTest, MarkupAndPlainForms) {
  EXPECT_EQ(LinkMarkupForm(u"5. via |Wi-Fi$;", u"https://example.com/a"),
            u"5. via <A HREF=\"https://example.com/a\">Wi-Fi</A>;");
  EXPECT_EQ(LinkMarkupForm(u"|one$ and |two$", u""), u"<A HREF=\"\">one</A> and <A HREF=\"\">two</A>");
  EXPECT_EQ(LinkMarkupForm(u"no link", u"https://x"), u"no link");
  // The address has a "$" of its own, which must reach the HREF as it is and not be taken for the
  // closing mark.
  EXPECT_EQ(LinkMarkupForm(u"|x$", u"https://x/$y"), u"<A HREF=\"https://x/$y\">x</A>");
  EXPECT_EQ(LinkPlainForm(u"4. |Enable$;"), u"4. Enable;");
  // An address cannot end the quoted HREF or open a tag.
  EXPECT_EQ(LinkMarkupForm(u"|x$", u"https://x/\"><A HREF=\"y"),
            u"<A HREF=\"https://x/%22%3E%3CA HREF=%22y\">x</A>");
}

// Records the events it is notified of, and answers the brand list.
class Observer : public ZEVObserver {
 public:
  std::vector<std::int32_t> events;
  // The fields are copied out of the requests, which belong to the sender and need not outlive the
  // call to Update.
  std::vector<std::string> vendorKeys;
  std::vector<std::u16string> names;

  // Only the brand list gets an answer. Both solution requests are recorded with their solution
  // left as the window prepared it, so these tests depend on no catalogue content.
  void Update(void* data, std::int32_t event) override {
    events.push_back(event);
    if (event == ConnectWindow::kEventBrandList) *static_cast<BrandList*>(data) = {u"Samsung", u"More"};
    if (event == ConnectWindow::kEventSolutionForVendor) {
      vendorKeys.push_back(static_cast<VendorSolutionRequest*>(data)->vendorKey);
    }
    if (event == ConnectWindow::kEventSolutionByName)
      names.push_back(static_cast<NamedSolutionRequest*>(data)->name);
  }
};

class ConnectLinksTest : public ConnectFixture {
 protected:
  void SetUp() override {
    ConnectFixture::SetUp();
    // Returning true tells the caller that the address was opened, while it is only recorded and
    // no browser starts.
    ZEVUtilityApp::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener is held outside the fixture and captures this, so it is removed before the
    // fixture object is gone; a later test would otherwise write into a destroyed vector.
    ZEVUtilityApp::SetUrlOpener({});
    ConnectFixture::TearDown();
  }
  // Sends the parent the notification of a clicked link, with a target the test chooses whatever
  // the control's markup says. SendMessage returns only after the window has handled it, so the
  // record can live on the stack.
  void ClickLink(int id, std::u16string url) {
    win::LinkNotify link;
    link.header = win::NotifyHeader{Child(id), id, win::Notification::Click};
    link.url = std::move(url);
    win::SendMessage(window->Handle(), win::Msg::Notify, static_cast<win::WParam>(id),
                     reinterpret_cast<win::LParam>(&link));
  }

  std::vector<std::string> opened;
  Observer observer;
};

TEST_F(ConnectLinksTest, LinkRules) {
  CreateWindow();
  window->Attach(&observer);
  Status(17);
  ClickLink(ConnectWindow::kHelpLinkId, u"https://example.com/help");
  ClickLink(ConnectWindow::kDriverFailureLinkId, u"");  // an empty target does nothing
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/help"}));

  // The target is empty here too, yet the observer hears of it: this link is recognised by its
  // control id and not by its address.
  ClickLink(ConnectWindow::kWifiLinkId, u"");
  EXPECT_EQ(observer.events, (std::vector<std::int32_t>{ConnectWindow::kEventShowWifi}));

  // Comes after the check of the event list, because entering USB debugging asks the observer for
  // a solution and the brands, which would add to that list.
  ClickLink(ConnectWindow::kUsbDebugLinkId, u"");
  EXPECT_EQ(window->Section(), UsbDebugging);
  window->Detach(&observer);
}

// The help link's markup replaced as a translation would give it; the link control parses it.
TEST_F(ConnectLinksTest, ATranslationWithoutMarksGivesALinkControlWithoutLink) {
  CreateWindow();
  Status(17);
  // The cast is unchecked, so the id must belong to a link control.
  auto& help = *static_cast<view::LinkControl*>(win::FromHandle(Child(ConnectWindow::kHelpLinkId)));
  help.SetMarkup(LinkMarkupForm(u"6. Still failed? Write to us.", u"https://example.com/help"));
  EXPECT_EQ(help.Text(), u"6. Still failed? Write to us.");
  EXPECT_TRUE(help.Parsed().links.empty());
  Click(help.Handle());
  EXPECT_TRUE(opened.empty());
}

TEST_F(ConnectLinksTest, SeveralMarkedLinksAreSeveralAnchorsEachOpeningItsTarget) {
  CreateWindow();
  Status(17);
  auto& help = *static_cast<view::LinkControl*>(win::FromHandle(Child(ConnectWindow::kHelpLinkId)));
  // Two calls are joined because one call gives all its links the same address: links 0 and 1 lead
  // to /a, link 2 to /b.
  help.SetMarkup(LinkMarkupForm(u"|one$ or |two$", u"https://example.com/a") +
                 LinkMarkupForm(u" or |three$", u"https://example.com/b"));
  // The control still has the size of its former text. It keeps its place and grows to the ideal
  // size of the new text on one line, so that the clicks below land inside it.
  help.MoveWindow(gfx::Rect::FromOriginSize(win::GetWindowRelativeRect(help.Handle()).Origin(),
                                            help.GetIdealSize(gfx::kUnboundedWidth)));
  ASSERT_EQ(help.Parsed().links.size(), 3u);
  EXPECT_EQ(help.Text(), u"one or two or three");
  for (int i = 0; i < 3; ++i) {
    const win::Rect bounds = help.LinkBounds(i);
    driver.Click(help.Handle(), gfx::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/a", "https://example.com/a",
                                              "https://example.com/b"}));
}

// The support address is a settings value: whatever it holds is shown as text in the driver-failure
// notice, and only the notice's own link opens anything.
TEST_F(ConnectLinksTest, TheSupportAddressIsTextInTheDriverFailureNotice) {
  TempFolder settings;
  settings.Write("url.json",
                 R"({"email:support": "<A HREF=\"https://evil.example/\">support</A> and <a href=x>"})");
  // The settings folder and the driver address are in place before the window is created, so
  // whatever it reads while building the notice comes from this test. The local folder object has
  // to last until the end of the test.
  ZEVUserDefaults::SetSettingsFolder(settings.String());
  host.SetUrl("url:android:install:driver", "https://example.com/driver");
  CreateWindow();
  Status(14);
  auto& notice =
      *static_cast<view::LinkControl*>(win::FromHandle(Child(ConnectWindow::kDriverFailureLinkId)));
  // One link means that the anchor inside the support address was not parsed as a second one.
  ASSERT_EQ(notice.Parsed().links.size(), 1u);
  EXPECT_EQ(notice.Parsed().links[0].url, u"https://example.com/driver");
  EXPECT_NE(notice.Text().find(u"(%3CA HREF=\"https://evil.example/\"%3Esupport%3C/A%3E and %3Ca href=x%3E)"),
            std::u16string::npos)
      << gfx::ToUtf8(notice.Text());
  driver.Click(notice.Handle(), gfx::Point{notice.LinkBounds(0).x + 2, notice.LinkBounds(0).y + 2});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/driver"}));
  // Only the angle brackets are replaced here. The quotation mark stays, since this text stands
  // outside an HREF, and so do the link marks.
  EXPECT_EQ(LinkMarkupText(u"a\"<b>|$"), u"a\"%3Cb%3E|$");
}

TEST_F(ConnectLinksTest, ChecklistLinksShowOnlyInConnectFailed) {
  CreateWindow();
  const int ids[] = {ConnectWindow::kUsbDebugLinkId, ConnectWindow::kWifiLinkId, ConnectWindow::kHelpLinkId};
  // Both statuses go to the same window, so the second half checks that controls already shown are
  // hidden again, not merely that they start hidden.
  Status(17);
  for (int id : ids) EXPECT_TRUE(win::IsWindowVisible(Child(id))) << id;
  EXPECT_FALSE(win::IsWindowVisible(Child(ConnectWindow::kDriverFailureLinkId)));
  auto* wifi = static_cast<view::LinkControl*>(win::FromHandle(Child(ConnectWindow::kWifiLinkId)));
  EXPECT_EQ(wifi->Text(), u"5. Try to connect Android phone via Wi-Fi;");
  ASSERT_EQ(wifi->Parsed().links.size(), 1u);
  Status(14);
  for (int id : ids) EXPECT_FALSE(win::IsWindowVisible(Child(id))) << id;
  EXPECT_TRUE(win::IsWindowVisible(Child(ConnectWindow::kDriverFailureLinkId)));
}

TEST_F(ConnectLinksTest, UsbDebuggingAsksForTheSolutionAndTheBrandListOnce) {
  CreateWindow();
  window->Attach(&observer);
  Status(2);
  // The order counts: first the solution for the device's vendor, then the brands for the combo
  // box.
  EXPECT_EQ(observer.events, (std::vector<std::int32_t>{ConnectWindow::kEventSolutionForVendor,
                                                        ConnectWindow::kEventBrandList}));
  EXPECT_EQ(observer.vendorKeys, (std::vector<std::string>{"vendor-a"}));
  auto* combo = static_cast<view::ComboBox*>(win::FromHandle(Child(ConnectWindow::kBrandComboId)));
  EXPECT_EQ(combo->GetCount(), 2);
  EXPECT_TRUE(win::IsWindowVisible(Child(ConnectWindow::kBrandComboId)));
  EXPECT_TRUE(win::IsWindowVisible(Child(ConnectWindow::kFaqLinkId)));
  // The brand box above the guide's content, the FAQ link level with the main button.
  EXPECT_EQ(win::GetWindowRelativeRect(Child(ConnectWindow::kBrandComboId)), (gfx::Rect{100, 134, 100, 26}));
  const gfx::Rect faq = win::GetWindowRelativeRect(Child(ConnectWindow::kFaqLinkId));
  const gfx::Rect main = win::GetWindowRelativeRect(Child(ConnectWindow::kMainButtonId));
  EXPECT_EQ(faq.x, 100);
  EXPECT_GT(faq.width, 0);
  // Halving drops the remainder, so heights of 25 and 26 give 12 and 13; the centres may therefore
  // differ by one pixel.
  EXPECT_LE(std::abs((faq.y + faq.height / 2) - (main.y + main.height / 2)), 1);

  // Back to the checklist and in again: the brand list is not asked for again.
  Click(Child(ConnectWindow::kMainButtonId));
  EXPECT_EQ(window->Section(), ConnectFailed);
  EXPECT_FALSE(win::IsWindowVisible(Child(ConnectWindow::kBrandComboId)));
  Status(2);
  // On the first visit the brand list was the last request. Now the vendor solution is last, so no
  // list request followed it.
  EXPECT_EQ(observer.events.back(), ConnectWindow::kEventSolutionForVendor);
  // Still the two brands of the first visit; filling the box again without emptying it would give
  // four.
  EXPECT_EQ(combo->GetCount(), 2);

  // A brand chosen in the combo box asks for that brand's solution by its untranslated name.
  combo->SetCurSel(1);
  // Setting the selection from code does not notify the parent, so the test sends the command a
  // user's choice would cause, with the control id and the code packed into one parameter. Index 1
  // is the observer's second brand, "More".
  win::SendMessage(window->Handle(), win::Msg::Command,
                   win::PackCommand(ConnectWindow::kBrandComboId, win::Code::SelChange),
                   reinterpret_cast<win::LParam>(combo->Handle()));
  EXPECT_EQ(observer.names, (std::vector<std::u16string>{u"More"}));
  window->Detach(&observer);
}

}  // namespace
}  // namespace tarvel::test
