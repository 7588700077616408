#pragma once
// Fills the source view with a Shift-JIS text in pieces: the first screen
// at once, the rest appended from the event loop, a piece at a time, so
// that a big page is on screen at once and the window stays responsive
// while the rest arrives. Pieces end at line ends (or, in a line longer
// than a piece, between two characters), so no character is split. The
// view's text reads as the page's text with its line breaks (toPlainText,
// copying), whatever the blocks it is held in.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <string_view>

class QPlainTextEdit;

class SourceFill : public QObject {
public:
    // The first piece; about a few screens of text.
    static constexpr std::size_t kFirstPiece = 64 * 1024;
    // Each later piece: decoded and appended in some 10 ms.
    static constexpr std::size_t kPiece = 256 * 1024;
    // Lines per text block of the view. A block per line costs the view some
    // hundred bytes a line and makes the fill slow; within a block the lines
    // are parted by line separators, which show, wrap and copy as line
    // breaks (10 MB page: fill 2.5 s -> 0.5 s, 56 -> 30 MB).
    static constexpr std::size_t kLinesPerBlock = 64;

    explicit SourceFill(QPlainTextEdit *view);

    // Replaces the view's text by `text`, showing its start at once. The
    // text must stay unchanged until the fill is done or stopped.
    void show(std::string_view text);
    // Ends the fill, keeping what is shown.
    void stop();
    // Appends the rest at once.
    void finish();
    bool done() const { return shown_ == text_.size(); }

    // The length of the piece of `text` from `from` on that holds at most
    // `limit` bytes and ends at a line end or, failing that, between two
    // characters. Never 0 while text remains (a limit of one byte still
    // gives a two-byte character whole).
    static std::size_t pieceLength(std::string_view text, std::size_t from, std::size_t limit);

private:
    void appendPiece();
    QString decode(std::string_view piece);
    std::size_t breaks_ = 0;

    QPlainTextEdit *view_;
    std::string_view text_;
    std::size_t shown_ = 0;
    QTimer timer_;
};
