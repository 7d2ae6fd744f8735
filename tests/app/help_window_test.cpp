/*
 * Checks the help pages as a linked set and then the window that shows them. The page tests read
 * the HTML of each topic in kHelpTopics and collect its link targets, so a broken link or an
 * orphan page fails here without opening a window. The window test asks for topics by number and
 * follows a link as the browser would.
 */
#include "app/help_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <set>

namespace brindle {
namespace {

// Collects the link targets of a page without repeats.
std::set<int> LinkedTopics(const QString& html) {
  std::set<int> topics;
  static const QRegularExpression link("href=\"([^\"]*)\"");
  for (auto it = link.globalMatch(html); it.hasNext();) {
    const QString target = it.next().captured(1);
    static const QRegularExpression topicPage("^topic(\\d+)\\.html$");
    auto match = topicPage.match(target);
    // A target that is not a topic page becomes -1, so the links test reports it through
    // HasHelpTopic instead of passing over it.
    topics.insert(match.hasMatch() ? match.captured(1).toInt() : -1);
  }
  return topics;
}

TEST(HelpPages, EveryTopicHasAPageWithATitle) {
  for (int topic : kHelpTopics) {
    const QString html = HelpPageText(HelpTopicUrl(topic));
    ASSERT_FALSE(html.isEmpty()) << topic;
    EXPECT_TRUE(html.contains("<title>")) << topic;
    EXPECT_GT(html.size(), 1500) << topic;  // a page with something to read
  }
}

// Reachable means one click from the contents page: its links are kept, and each topic must be
// among them, the contents page included.
TEST(HelpPages, LinksLeadToTopicPagesAndEveryPageIsReachable) {
  std::set<int> reached;
  for (int topic : kHelpTopics) {
    const std::set<int> links = LinkedTopics(HelpPageText(HelpTopicUrl(topic)));
    EXPECT_TRUE(links.count(kHelpContents)) << topic << " links back to the contents";
    for (int target : links) {
      EXPECT_TRUE(HasHelpTopic(target)) << "page " << topic << " links to " << target;
    }
    if (topic == kHelpContents) reached = links;
  }
  for (int topic : kHelpTopics) EXPECT_TRUE(reached.count(topic)) << topic;
}

TEST(HelpWindow, ShowsTheTopicAsked) {
  HelpWindow window;
  struct Case {
    int topic;
    const char* title;
  };
  // Topic 99 has no page and falls back to the contents. It comes last, so the browser is left on
  // topic 1 for the checks below.
  for (const Case& c : {Case{7, "Scenario Explorer"}, Case{13, "Trigger Wizard"},
                        Case{1, "Brindlewood: Contents"}, Case{99, "Brindlewood: Contents"}}) {
    window.ShowHelpTopic(c.topic);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Browser->documentTitle(), c.title) << c.topic;
    EXPECT_EQ(window.windowTitle(), QString("Brindlewood Help - ") + c.title);
  }
  EXPECT_EQ(window.Browser->source(), HelpTopicUrl(1));
  // A link inside a page opens its topic.
  window.Browser->setSource(window.Browser->source().resolved(QUrl("topic10.html")));
  EXPECT_EQ(window.Browser->documentTitle(), "Waypoints and cell triggers");
  // The earlier pages form a history, so there is somewhere to go back to.
  EXPECT_TRUE(window.BackButton->isEnabled());
}

}  // namespace
}  // namespace brindle
