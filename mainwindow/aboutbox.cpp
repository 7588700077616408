#include "aboutbox.h"

#include <QFont>
#include <QFrame>
#include <QPixmap>

#include "nestview_icon.xpm"

#ifndef QUILLON_CONTACT
// Used only when the build defines no contact of its own; contactAddress returns whatever text the
// macro holds.
#define QUILLON_CONTACT "info@example.com"
#endif

QPixmap programIcon()
{
    return QPixmap(nestview_icon_xpm);
}

QString contactAddress()
{
    return QStringLiteral(QUILLON_CONTACT);
}

namespace {

// Every font here uses the same face, sized in pixels rather than points, so text keeps the
// design's pixel sizes on any screen.
QFont pGothic(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Sets the palette's window colour and turns on auto fill; without auto fill a child widget does
// not paint that colour behind itself.
void fill(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(298, 213); // dialog border: not resizable
    setFont(pGothic(12));
    fill(this, QColor(128, 255, 255)); // light cyan

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 161);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    fill(Panel1, QColor(255, 255, 128)); // light yellow

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setPixmap(programIcon());
    // The pixmap is stretched to the 65 x 57 label, so the icon is drawn at that size.
    ProgramIcon->setScaledContents(true);

    ProductName = new QLabel(QStringLiteral("Quillon"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setGeometry(88, 16, 129, 16);
    ProductName->setFont(pGothic(16, true));

    Version = new QLabel(QStringLiteral("Version"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    // Only moved, not sized: setTexts sizes it with adjustSize once its real text is set.
    Version->move(88, 40);

    Copyright = new QLabel(QStringLiteral("Copyright"), Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->move(8, 80);

    Comments = new QLabel(QStringLiteral("コメント"), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setGeometry(8, 104, 250, 26); // fixed: room for two lines, never grows
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = new QLabel(QStringLiteral("お問い合せ"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 136);
    // Sized once to its own caption, since this caption is never changed.
    Label1->adjustSize();

    InternetLabel1 = new TInternetLabel(Panel1);
    InternetLabel1->setObjectName(QStringLiteral("InternetLabel1"));
    InternetLabel1->setGeometry(104, 136, 153, 15);
    InternetLabel1->setText(contactAddress());
    QFont link = pGothic(15);
    link.setItalic(true);
    link.setUnderline(true);
    InternetLabel1->setFont(link);
    InternetLabel1->setFontColor(QColor(0, 0, 255));
    InternetLabel1->setHotColor(QColor(255, 0, 0));
    InternetLabel1->setExecutable(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::setTexts(const QString &versionText, const QString &comments, const QString &legalCopyright,
                         const QString &libraryVersion)
{
    // Example: versionText "1.2" shows as "Ver.1.2", and adjustSize widens the label to fit.
    Version->setText(QStringLiteral("Ver.") + versionText);
    Version->adjustSize();
    // The CR LF puts the library line second in the fixed two-line label; text that wraps past two
    // lines gets no more room.
    Comments->setText(QStringLiteral("Remarks:") + comments + QStringLiteral("\r\nNkf") + libraryVersion +
                      QStringLiteral("を使用"));
    Copyright->setText(QStringLiteral("Copyright:") + legalCopyright);
    Copyright->adjustSize();
}

void TAboutBox::OKButtonClick()
{
    accept();
}
