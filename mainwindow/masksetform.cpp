/*
 * Builds a fixed-size, modal, borderless dialog with three radio choices. Clicking either of the
 * first two closes it at once, while the third shows a panel with an extension field. Each showing
 * centres the dialog, records the checked choice in savedChoice_ and shows the panel only if the
 * third choice is already checked. In the field, Enter closes with the current choice, Escape
 * first rechecks the saved one, and '.' and '*' are kept out of the text.
 */
#include "masksetform.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TMaskSetForm::TMaskSetForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MaskSetForm"));
    setModal(true);
    setFixedSize(200, 116);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 255, 128));
    setPalette(pal);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);

    Maskgroup = new QGroupBox(QStringLiteral("対象拡張子変更"), this);
    Maskgroup->setObjectName(QStringLiteral("Maskgroup"));
    Maskgroup->setAutoFillBackground(true);
    QPalette cyan = Maskgroup->palette();
    cyan.setColor(QPalette::Window, QColor(128, 255, 255));
    cyan.setColor(QPalette::Base, QColor(255, 255, 255));
    Maskgroup->setPalette(cyan);
    Maskgroup->setGeometry(0, 0, 200, 116);

    // Button ids 0 to 2 match the captions' indexes, so ItemIndex is checkedId. Clicks reach
    // MaskgroupClick, but setChecked calls do not.
    MaskgroupItems = new QButtonGroup(this);
    const QString captions[3] = {QStringLiteral("Html (*.html , *.htm)"), QStringLiteral("すべてのファイル ( *.* )"),
                                 QStringLiteral("指定拡張子")};
    auto *column = new QVBoxLayout(Maskgroup);
    // The large bottom margin keeps the radio buttons clear of Panel1's strip at the foot of the
    // dialog.
    column->setContentsMargins(8, 4, 8, 30);
    column->setSpacing(2);
    for (int i = 0; i < 3; ++i) {
        MaskgroupItem[i] = new QRadioButton(captions[i], Maskgroup);
        MaskgroupItems->addButton(MaskgroupItem[i], i);
        column->addWidget(MaskgroupItem[i]);
    }
    MaskgroupItem[0]->setChecked(true);
    connect(MaskgroupItems, &QButtonGroup::idClicked, this, [this](int) { MaskgroupClick(); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(cyan);
    Panel1->setGeometry(95, 84, 73, 24);

    Label2 = new QLabel(QStringLiteral("*."), Panel1);
    QFont g(QStringLiteral("ＭＳ ゴシック"));
    g.setPixelSize(13);
    g.setBold(true);
    Label2->setFont(g);
    Label2->move(2, 5);
    Label2->adjustSize();

    extedit = new QLineEdit(Panel1);
    extedit->setObjectName(QStringLiteral("extedit"));
    extedit->setGeometry(19, 2, 49, 20);
    extedit->setAttribute(Qt::WA_InputMethodEnabled, false); // direct keyboard characters only
    extedit->installEventFilter(this);

    FormCreate();
}

void TMaskSetForm::FormCreate()
{
    Panel1->hide();
}

void TMaskSetForm::setItemIndex(int index)
{
    if (index >= 0 && index < 3)
        MaskgroupItem[index]->setChecked(true); // no click: not the user's choice
}

void TMaskSetForm::showEvent(QShowEvent *event)
{
    // Centred on the desktop.
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
    // The base showEvent runs after the move, so the dialog appears already centred. FormActivate
    // follows, so every showing refreshes savedChoice_.
    QDialog::showEvent(event);
    FormActivate();
}

void TMaskSetForm::FormActivate()
{
    savedChoice_ = ItemIndex();
    Panel1->setVisible(savedChoice_ == 2);
}

void TMaskSetForm::MaskgroupClick()
{
    if (ItemIndex() == 2) {
        Panel1->show();
        extedit->setFocus();
        return;
    }
    accept();
}

bool TMaskSetForm::exteditKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Escape also closes with accept, but only after rechecking the choice seen on show, so
        // picking the third item and then pressing Escape undoes that pick.
        setItemIndex(savedChoice_);
        accept();
        return true;
    }
    return false;
}

QString TMaskSetForm::exteditKeyPress(const QString &typed)
{
    QString kept = typed;
    kept.remove(u'.');
    kept.remove(u'*');
    return kept;
}

bool TMaskSetForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == extedit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (exteditKeyDown(key->key()))
            return true;
        const QString typed = key->text();
        // Control characters such as backspace, whose text is below 0x20, pass through untouched.
        if (!typed.isEmpty() && typed.at(0).unicode() >= 0x20) {
            const QString kept = exteditKeyPress(typed);
            // Example: a typed "." keeps "", so the key is swallowed; a typed "a" is unchanged, so
            // the line edit inserts it itself.
            if (kept != typed) {
                if (!kept.isEmpty())
                    extedit->insert(kept);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
