/*
 * Plays a user's clipboard content against an editor that overwrites it: content is put on the
 * clipboard, saved, replaced and restored, then read back by format. The saved copy is state
 * shared between calls: at most one exists, and a successful restore uses it up, so each test ends
 * with none held.
 */
#include "support/ScriptedPrompter.h"
#include "ui/platform/ext_Schowek.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

namespace lurax {
namespace {

// The clipboard takes ownership of the data object, so it is not deleted here. One call replaces
// the whole previous content, including formats absent from the map.
void Put(const std::map<QString, QByteArray>& formats) {
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : formats) data->setData(mime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray Get(const QString& mime) { return QGuiApplication::clipboard()->mimeData()->data(mime); }

TEST(Clipboard, TextAndRichTextSurviveTheEditorsUse) {
    Put({{"text/plain", "user text"},
         {"text/rtf", "{\\rtf1 user}"},
         {"application/x-rtf-without-objects", "{\\rtf1 plain}"},
         {"text/html", "<b>x</b>"}});
    ASSERT_TRUE(SaveClipboard());
    EXPECT_FALSE(SaveClipboard());  // a second save keeps the first copy

    Put({{"text/rtf", "{\\rtf1 editor picture}"}});  // the editor's own copy and paste

    ASSERT_TRUE(RestoreClipboard());
    EXPECT_EQ(Get("text/plain"), "user text");
    EXPECT_EQ(Get("text/rtf"), "{\\rtf1 user}");
    EXPECT_EQ(Get("application/x-rtf-without-objects"), "{\\rtf1 plain}");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());  // not a kept format
    EXPECT_FALSE(RestoreClipboard());                                   // the copy is gone
    EXPECT_FALSE(HasSavedClipboard());
}

TEST(Clipboard, APictureAloneIsNotSaved) {
    test::ScriptedPrompter prompter;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    // A picture offers none of the kept text formats, so saving reports false and holds nothing.
    EXPECT_FALSE(SaveClipboard());
    EXPECT_FALSE(HasSavedClipboard());
    QGuiApplication::clipboard()->setText("from the editor");
    EXPECT_FALSE(RestoreClipboard());  // nothing saved: the editor's data stays
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "from the editor");
    EXPECT_TRUE(prompter.boxes.empty());
    // Registering a name again must yield the same identifier, and different names must stay
    // distinct.
    EXPECT_EQ(RegisterClipboardFormat(kCfRtfName), RegisterClipboardFormat(kCfRtfName));
    EXPECT_NE(RegisterClipboardFormat(kCfRtfName), RegisterClipboardFormat(kCfRtfNoObjectsName));
}

}  // namespace
}  // namespace lurax
