#include "sourcefill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "common/qt/qtext.h"
#include "common/sjiscodec.h"

SourceFill::SourceFill(QPlainTextEdit *view) : QObject(view), view_(view)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &SourceFill::appendPiece);
}

std::size_t SourceFill::pieceLength(std::string_view text, std::size_t from, std::size_t limit)
{
    const std::size_t left = text.size() - from;
    if (left <= limit)
        return left;
    const std::string_view piece = text.substr(from, limit);
    const std::size_t lineEnd = piece.rfind('\n');
    if (lineEnd != std::string_view::npos)
        return lineEnd + 1; // '\n' is never the second byte of a character
    // One long line: walk its characters from the piece's start, which is a
    // character start.
    std::size_t i = 0;
    while (i < limit) {
        const std::size_t width = common::isCp932Lead(static_cast<unsigned char>(piece[i])) ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return i > 0 ? i : std::min<std::size_t>(2, left); // a limit below one character
}

QString SourceFill::decode(std::string_view piece)
{
    QString text = common::fromSjis(piece);
    // Every kLinesPerBlock-th line break starts a new block; the others
    // become line separators, shown and copied as line breaks.
    qsizetype out = 0;
    const qsizetype n = text.size();
    QChar *d = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = d[i];
        if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
            continue; // CR LF: the LF stands for both
        if (c == u'\n' || c == u'\r') {
            if (++breaks_ % kLinesPerBlock != 0)
                c = QChar::LineSeparator;
            else
                c = u'\n';
        }
        d[out++] = c;
    }
    text.truncate(out);
    return text;
}

void SourceFill::show(std::string_view text)
{
    timer_.stop();
    text_ = text;
    breaks_ = 0;
    shown_ = pieceLength(text_, 0, kFirstPiece);
    view_->setPlainText(decode(text_.substr(0, shown_)));
    if (!done())
        timer_.start();
}

void SourceFill::stop()
{
    timer_.stop();
    text_ = text_.substr(0, shown_);
}

void SourceFill::finish()
{
    while (!done())
        appendPiece();
}

void SourceFill::appendPiece()
{
    if (done()) {
        timer_.stop();
        return;
    }
    const std::size_t n = pieceLength(text_, shown_, kPiece);
    // Appended at the document's end, wherever the user's cursor is; the
    // view keeps its scroll position.
    QTextCursor end(view_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(decode(text_.substr(shown_, n)));
    shown_ += n;
    if (done())
        timer_.stop();
}
