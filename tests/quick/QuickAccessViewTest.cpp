// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-access view in a real window: the QML loads cleanly, and keys, menus and the
// desktop clipboard meet the view model as they should.
#include "StoreFixture.h"

#include "appearance/ThemeController.h"
#include "model/EventLoopScheduler.h"
#include "quick/QuickAccessViewModel.h"
#include "quick/SystemClipboard.h"
#include "smartfind/SemanticSearch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct QuickAccessViewTest : ::testing::Test, StoreFixture
{
    std::unique_ptr<DataController> store;
    SystemClipboard clipboard;
    EventLoopScheduler viewTimers;
    std::unique_ptr<QuickAccessViewModel> model;
    std::unique_ptr<QQuickView> window;
    QList<QQmlError> warnings;
    int dismissals = 0;

    // One engine for the process, as in the app: the Theme singleton serves one engine only.
    static QQmlEngine &engine()
    {
        static QQmlEngine *shared = [] {
            Theme::provide(&ThemeController::shared());
            return new QQmlEngine(QCoreApplication::instance());
        }();
        return *shared;
    }

    void SetUp() override
    {
        qputenv("MESA_SHADER_CACHE_DISABLE", "true");
        store = openStore();
        ASSERT_TRUE(store);
        Binzo *personal = store->binzo(QStringLiteral("Personal"));
        store->addEntry(personal, "Phone", "+49 30 1234567", false);
        store->addEntry(personal, "Wi-Fi", "hunter22", false);
        store->addEntry(personal, "Home address", "Lindenstraße 4, 10969 Berlin", false);
        addEntryAndWait(*store, store->binzo(QStringLiteral("API Keys")), "GitHub token",
                        "ghp_16C7e42F292c6912E7710c838347Ae178B4a", true);

        model = std::make_unique<QuickAccessViewModel>(*store, SemanticSearch::shared(), clipboard,
                                                       viewTimers);
        model->onDismiss = [this] { ++dismissals; };

        window = std::make_unique<QQuickView>(&engine(), nullptr);
        QObject::connect(&engine(), &QQmlEngine::warnings, window.get(),
                         [this](const QList<QQmlError> &list) { warnings += list; });
        window->setColor(Qt::transparent);
        window->setInitialProperties({{"viewModel", QVariant::fromValue(model.get())}});
        window->setSource(QUrl(
            QStringLiteral("qrc:/qt-project.org/imports/Binzo/Quick/qml/QuickAccessView.qml")));
        ASSERT_EQ(window->status(), QQuickView::Ready);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        // Items get the keyboard only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QMetaObject::invokeMethod(window->rootObject(), "focusSearch");
    }

    void TearDown() override
    {
        for (const QQmlError &warning : std::as_const(warnings))
            ADD_FAILURE() << qPrintable(warning.toString());
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
    }
    // What another client of the X server reads from the clipboard (xclip), served by this
    // process's event loop meanwhile.
    static QString readClipboard(const QString &target)
    {
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", target});
        while (!xclip.waitForFinished(10))
            QCoreApplication::processEvents();
        return QString::fromUtf8(xclip.readAllStandardOutput());
    }

    // Right-clicks at a point of the panel and waits for the menu to be open.
    void openMenu(const char *name, QPoint at)
    {
        QTest::mouseClick(window.get(), Qt::RightButton, {}, at);
        QObject *menu = window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
        ASSERT_TRUE(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
    }
};

TEST_F(QuickAccessViewTest, SecretsAreMarkedForClipboardManagers)
{
    const QString hint = SystemClipboard::secretHintFormat();
    press(Qt::Key_2, Qt::ControlModifier);
    press(Qt::Key_Return);
    settleSecretCalls();
    EXPECT_EQ(readClipboard("UTF8_STRING"), "ghp_16C7e42F292c6912E7710c838347Ae178B4a");
    EXPECT_TRUE(readClipboard("TARGETS").split('\n').contains(hint));
    EXPECT_EQ(readClipboard(hint), "secret");

    press(Qt::Key_1, Qt::ControlModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(readClipboard("UTF8_STRING"), "Lindenstraße 4, 10969 Berlin");
    EXPECT_FALSE(readClipboard("TARGETS").split('\n').contains(hint));
}

// Arrows, Tab, Ctrl+digit and Escape from the real window are the scroll tests' and the
// panel scenario's; Tab while the field holds text is the field's alone.
TEST_F(QuickAccessViewTest, TabWhileTypingStaysInTheField)
{
    QTest::keyClick(window.get(), 'p');
    press(Qt::Key_Tab);
    QTest::keyClick(window.get(), 'h');
    EXPECT_EQ(model->search(), "ph");
    EXPECT_EQ(model->selectedBinzo(), 0);
}

TEST_F(QuickAccessViewTest, EntrySheetTakesTheKeysAndGivesThemBack)
{
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(model->showEntryEditor());
    EXPECT_EQ(model->addTargetBinzo(), store->binzo(QStringLiteral("Personal")));
    // Keys typed into the sheet are not list commands.
    press(Qt::Key_Down);
    EXPECT_EQ(model->selectedEntry(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(dismissals, 0);
    model->entryEditorCancelled();
    QTest::keyClick(window.get(), 'p');
    EXPECT_EQ(model->search(), "p");
}

TEST_F(QuickAccessViewTest, RowMenuCopiesWithoutMovingTheSelection)
{
    // Escape closes an open menu before the panel.
    openMenu("rowMenu", QPoint(200, 160));
    press(Qt::Key_Escape);
    EXPECT_EQ(dismissals, 0);
    // Rows are listed Home address, Phone, Wi-Fi; the third row sits near y = 264.
    openMenu("rowMenu", QPoint(200, 264));
    press(Qt::Key_Down); // the menu's current item moves, not the list's selection
    press(Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hunter22");
    EXPECT_EQ(model->selectedEntry(), 0);
}

TEST_F(QuickAccessViewTest, TabMenuEditsThatBinzo)
{
    openMenu("tabMenu", QPoint(180, 101)); // "API Keys"
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_TRUE(model->showBinzoEditor());
    EXPECT_EQ(model->editingBinzo(), store->binzo(QStringLiteral("API Keys")));
    EXPECT_EQ(model->selectedBinzo(), 0);
}

TEST_F(QuickAccessViewTest, SelectionScrollsIntoView)
{
    Binzo *bank = store->binzo(QStringLiteral("Bank"));
    for (int i = 0; i < 20; ++i)
        store->addEntry(bank, QStringLiteral("Account %1").arg(i, 2, 10, QLatin1Char('0')), "x",
                        false);
    press(Qt::Key_3, Qt::ControlModifier);
    auto *list = window->rootObject()->findChild<QQuickItem *>(QStringLiteral("entryList"));
    ASSERT_TRUE(list);
    for (int i = 0; i < 15; ++i)
        press(Qt::Key_Down);
    // Row 15 of 20 sits in the middle: the view has scrolled by roughly ten rows.
    QTRY_VERIFY(list->property("contentY").toReal() > 300);
}

TEST_F(QuickAccessViewTest, LaterTabsScrollWhollyIntoView)
{
    // Tabs of very different widths: the strip's own estimate of its extent drifts then.
    const QString names[] = {"Tax", "Travel documents and passports", "Car %1"};
    for (int i = 4; i <= 12; ++i)
        store->addBinzo(names[i % 3].arg(i), "star.fill", "F4A261");
    auto *strip = window->rootObject()->findChild<QQuickItem *>(QStringLiteral("tabStrip"));
    ASSERT_TRUE(strip);
    const qreal start = strip->property("contentX").toReal();
    // The strip reaches 12 points past each side for the shadows.
    const qreal bleed = 12;
    for (int i = 1; i <= 11; ++i) {
        press(Qt::Key_Tab);
        QQuickItem *tab = nullptr;
        QMetaObject::invokeMethod(strip, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, tab),
                                  Q_ARG(int, i));
        ASSERT_TRUE(tab);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QRectF shown = tab->mapRectToItem(strip, tab->boundingRect());
                return shown.left() >= bleed && shown.right() <= strip->width() - bleed;
            }(),
            1000);
    }
    press(Qt::Key_1, Qt::ControlModifier);
    QTRY_COMPARE(strip->property("contentX").toReal(), start);
}

} // namespace
