/*
 * Builds the settings dialog as a tab widget whose pages are registered by addTab with a factory
 * and are made only when needed. made() builds a tab on first use and puts it in its holder page;
 * when the mode gives it no page, the tab is parented to the dialog and hidden. It also hands the
 * new tab the alphabetical box. prepare() restores the box and, in full mode, the last tab index
 * from the placement store, then enters the current tab. PageControl1Change keeps entered_ as the
 * one tab entered and not yet left. done() posts edits and asks every made tab to confirm before
 * it saves the settings and the placement state.
 */
#include "tf_config.h"

#include "startup/placement_store.h"

#include <QCheckBox>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexo::settings {

namespace {

const QString kPlacementGroup = QStringLiteral("TFConfig");

class NarrowTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Only the horizontal padding of each tab is narrowed, to 10 pixels; every other metric
        // comes from the base style.
        if (metric == PM_TabBarTabHSpace) return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

TFConfig::TFConfig(SettingsContext& context, GeneralSettings& settings, Mode mode, QWidget* parent)
    : QDialog(parent), context_(context), settings_(settings), mode_(mode) {
    setObjectName(QStringLiteral("TFConfig"));
    setWindowTitle(QStringLiteral("Настройки программы"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(474, 373);
    // The window keeps its size: its texts are set small enough to fit it.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    PageControl1 = new QTabWidget(this);
    // Every tab title in view at this width: narrower margins, and a long
    // title shortened rather than hidden behind scroll arrows.
    auto* tabStyle = new NarrowTabs;
    // QWidget::setStyle does not take ownership, so the style is parented to the tab widget and is
    // deleted with it.
    tabStyle->setParent(PageControl1);
    PageControl1->tabBar()->setStyle(tabStyle);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideRight);
    layout->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    cbAlphabet = new QCheckBox(QStringLiteral("По алфавиту"), this);
    btnClose = new QPushButton(QStringLiteral("&Закрыть"), this);
    btnClose->setAutoDefault(false);
    bottom->addWidget(cbAlphabet);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // QDialog::reject calls the overridden done(), so Close and Esc go through the same posting
    // and confirming steps as any other close.
    connect(btnClose, &QPushButton::clicked, this, &TFConfig::reject);  // Esc too
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFConfig::PageControl1Change);
    connect(cbAlphabet, &QCheckBox::clicked, this, &TFConfig::cbAlphabetClick);
}

// With shown false the page keeps only its title and factory, with no holder in the tab bar, but
// tab(title) can still make it.
void TFConfig::addTab(const QString& title, MakeTab make, bool shown) {
    Page page{title, std::move(make)};
    if (shown) {
        page.holder = new QWidget(this);
        auto* layout = new QVBoxLayout(page.holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the first page makes it current and emits currentChanged; the signal is blocked
        // so that no tab is made or entered before prepare().
        const QSignalBlocker quiet(PageControl1);
        PageControl1->addTab(page.holder, title);
    }
    pages_.push_back(std::move(page));
}

SettingsTab* TFConfig::made(Page& page) {
    if (page.tab) return page.tab;
    page.tab = page.make();
    if (page.holder) {
        page.holder->layout()->addWidget(page.tab);
    } else {
        page.tab->setParent(this);
        page.tab->hide();
    }
    // cbAlphabetClick reaches only tabs already made, so a new tab takes the box's present state
    // here.
    if (page.tab->hasAlphabeticalOrder()) page.tab->setAlphabeticalOrder(cbAlphabet->isChecked());
    return page.tab;
}

void TFConfig::setDefaultButton(QPushButton* button) {
    button->setDefault(true);
    button->setAutoDefault(true);
}

SettingsTab* TFConfig::currentTab() {
    QWidget* holder = PageControl1->currentWidget();
    for (Page& p : pages_)
        if (holder && p.holder == holder) return made(p);
    return nullptr;
}

SettingsTab* TFConfig::tab(const QString& title) {
    for (Page& p : pages_)
        if (p.title == title) return made(p);
    return nullptr;
}

void TFConfig::showTab(const QString& title) {
    for (const Page& p : pages_)
        if (p.title == title && p.holder) PageControl1->setCurrentWidget(p.holder);
}

void TFConfig::prepare() {
    // Centred on the screen the program runs on.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Territory mode reads nothing from the store and starts at index 0; indicators mode restores
    // the box but not the tab.
    int last = 0;
    if (mode_ != Mode::Territory) {
        const auto store = startup::placementStore();
        store->beginGroup(kPlacementGroup);
        cbAlphabet->setChecked(store->value("alphabet", false).toBool());
        if (mode_ == Mode::Full) last = store->value("tab", 0).toInt();
        store->endGroup();
        // A tab made before (asked for by the opener) takes the restored box.
        cbAlphabetClick(cbAlphabet->isChecked());
    }
    // With signals blocked, the handler below runs exactly once, even when the index does not
    // change and currentChanged would not fire.
    const QSignalBlocker quiet(PageControl1);
    // A stored index outside the present tabs falls back to 0: with three tabs, a stored 5 opens
    // the first tab.
    PageControl1->setCurrentIndex(last >= 0 && last < PageControl1->count() ? last : 0);
    PageControl1Change(PageControl1->currentIndex());
}

void TFConfig::PageControl1Change(int) {
    SettingsTab* now = currentTab();
    // The old tab is left before the new one enters. Entering the same tab again skips leave but
    // calls enter once more.
    if (entered_ && entered_ != now) entered_->leave();
    entered_ = now;
    // The box shows only for a tab that sorts alphabetically; it is hidden when there is no tab.
    cbAlphabet->setVisible(now && now->hasAlphabeticalOrder());
    if (now) now->enter();
}

void TFConfig::cbAlphabetClick(bool on) {
    // Tabs not made yet take the box when they are made.
    for (const Page& p : pages_)
        if (p.tab && p.tab->hasAlphabeticalOrder()) p.tab->setAlphabeticalOrder(on);
}

void TFConfig::done(int result) {
    // What is still typed is posted first; a failed post keeps the window.
    // A tab never made holds nothing to post or to ask about.
    for (const Page& p : pages_)
        if (p.tab && !p.tab->settleEdits()) return;
    for (const Page& p : pages_)
        if (p.tab && !p.tab->confirmClose()) return;
    // The active tab is left before the settings are saved, so anything it does on leaving is
    // included.
    if (entered_) entered_->leave();
    // saved is filled only on a close that got past both checks above.
    saved = settings_.save();
    if (mode_ != Mode::Territory) {
        const auto store = startup::placementStore();
        store->beginGroup(kPlacementGroup);
        store->setValue("alphabet", cbAlphabet->isChecked());
        // The tab index is stored only in full mode, which is the only mode that restores it.
        if (mode_ == Mode::Full) store->setValue("tab", PageControl1->currentIndex());
        store->endGroup();
        store->sync();
    }
    QDialog::done(result);
}

}  // namespace vexo::settings
