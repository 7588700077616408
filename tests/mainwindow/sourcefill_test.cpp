// The source view filled in pieces: pieces never split a character or a
// line break, the whole text arrives, and a new load or the mask chooser
// stops a fill that is still going.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <random>

#include "common/sjiscodec.h"
#include "fixture.h"
#include "mainwindow/sourcefill.h"

namespace {

// Runs the event loop until the fill is done (at most 20 s).
void waitForFill(const SourceFill &fill)
{
    QElapsedTimer clock;
    clock.start();
    while (!fill.done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents();
}

// A Shift-JIS page of about `bytes` bytes, lines of mixed widths.
std::string bigPage(std::size_t bytes)
{
    const std::string line = common::utf8ToSjis("<p>日本語の段落です。<br>ｶﾀｶﾅ and ASCII</p>\r\n");
    std::string page = "<html>\r\n";
    while (page.size() < bytes)
        page += line;
    return page + "</html>\r\n";
}

} // namespace

TEST(SourceFill, PiecesEndAtLineEndsOrBetweenCharacters)
{
    struct Case {
        std::string text;
        std::size_t from, limit, want;
    };
    const Case cases[] = {
        {"ab\r\ncd\r\nef", 0, 100, 10},       // the rest fits
        {"ab\r\ncd\r\nef", 0, 9, 8},          // the last line end within the limit
        {"ab\r\ncd\r\nef", 4, 5, 4},          // from inside the text
        {"abcdef", 0, 4, 4},                  // no line end: any character boundary
        {"a\x93\xfa\x96\x7b", 0, 2, 1},       // a two-byte character is not split
        {"a\x93\xfa\x96\x7b", 0, 3, 3},
        {"\x93\xfa\x96\x7b", 0, 3, 2},
        {"\x93\n\x96\x7b", 0, 3, 2},          // a lead byte before a line end is not a pair
        {"\x93\xfa", 0, 1, 2},                // a character wider than the limit stays whole
    };
    for (const Case &c : cases)
        EXPECT_EQ(SourceFill::pieceLength(c.text, c.from, c.limit), c.want) << c.text << " " << c.limit;
}

// On random bytes every piece ends at a character boundary (as the decoder
// walks the text) and the pieces cover the text.
TEST(SourceFill, PiecesCoverRandomTextAtCharacterBoundaries)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string text(1 + rng() % 400, '\0');
        for (char &c : text) {
            const unsigned r = rng() % 10;
            c = static_cast<char>(r < 3 ? 0x81 + rng() % 0x1F : r < 4 ? '\n' : r < 5 ? '\r' : 0x20 + rng() % 0xDF);
        }
        std::vector<bool> starts(text.size() + 1, false);
        for (std::size_t i = 0; i < text.size();) {
            starts[i] = true;
            i += (common::isCp932Lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        }
        starts[text.size()] = true;
        const std::size_t limit = 2 + rng() % 40;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t n = SourceFill::pieceLength(text, at, limit);
            ASSERT_GT(n, 0u);
            ASSERT_LE(n, limit);
            at += n;
            ASSERT_TRUE(starts[at]) << "round " << round << " cut at " << at;
        }
    }
}

TEST_F(WindowTest, ABigPageShowsItsStartAtOnceAndTheRestFollows)
{
    const std::string page = bigPage(5 * SourceFill::kPiece);
    writeFile(doc("big.htm"), page);
    auto &w = open();
    w.isShiftJis->setChecked(false);
    doubleClick("big.htm");
    ASSERT_TRUE(failures.empty());
    const QString whole = common::fromSjis(page).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(whole.startsWith(w.Memo1->toPlainText().left(1000)));
    EXPECT_LT(w.Memo1->toPlainText().size(), whole.size());
    waitForFill(*w.Memo1Fill);
    EXPECT_EQ(w.Memo1->toPlainText(), whole);
    EXPECT_EQ(w.Memo1Bytes, page);
}

TEST_F(WindowTest, ANewLoadOrTheMaskChooserStopsTheFill)
{
    writeFile(doc("big.htm"), bigPage(5 * SourceFill::kPiece));
    writeFile(doc("small.htm"), "<p>小さい</p>");
    auto &w = open();
    doubleClick("big.htm");
    ASSERT_FALSE(w.Memo1Fill->done());
    doubleClick("small.htm");
    waitForFill(*w.Memo1Fill);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("<p>小さい</p>"));

    doubleClick("big.htm");
    ASSERT_FALSE(w.Memo1Fill->done());
    QTimer::singleShot(0, w.MaskSetForm, [&w] { w.MaskSetForm->MaskgroupItem[1]->click(); });
    w.FileListBox1MouseDown(Qt::RightButton);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
}
