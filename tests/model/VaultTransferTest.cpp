// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include "model/secrets/PassphraseSeal.h"
#include "model/store/VaultDocument.h"
#include "model/store/VaultTransfer.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Snapshot
{
    QList<VaultDocument::BinzoRecord> binzos;
    QList<Entry::Fields> entries; // sensitive ones with their secret as inlineValue
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

struct VaultTransferTest : ::testing::Test, StoreFixture
{
    std::unique_ptr<DataController> openStore(const QString &name)
    {
        return StoreFixture::openStore(environment.root() + "/" + name + ".sqlite3");
    }

    // A store as a user leaves it: starting binzos renamed and used, one of their own,
    // ordinary and sensitive entries, uses counted, and one entry whose binzo is gone.
    std::unique_ptr<DataController> usedStore()
    {
        auto store = openStore("used");
        Binzo *personal = store->binzo("Personal");
        Binzo *work = store->addBinzo("Work", "briefcase.fill", "F4A263");
        Entry *phone = store->addEntry(personal, "Phone", "+41 79 555 01 23", false);
        store->addEntry(personal, QString::fromUtf8("Caf\u00e9 \U0001F600"), "line 1\nline 2",
                        false);
        Entry *token = addEntryAndWait(*store, work, "GitHub",
                                       "ghp_0123456789abcdefghijABCDEFGHIJ012345", true);
        addEntryAndWait(*store, store->binzo("Bank"), "PIN", "4711", true);
        Binzo gone("Gone", "trash", "000000", 9, {});
        store->addEntry(&gone, "Orphan", "kept anyway", false);
        store->markUsed(phone);
        store->markUsed(phone);
        store->markUsed(token);
        store->binzo("API Keys")->setName("Keys");
        EXPECT_TRUE(store->save());
        return store;
    }

    // What the store holds, sensitive values read back when asked for.
    static VaultDocument::Contents collect(DataController &store, bool withSecrets)
    {
        std::optional<Result<VaultDocument::Contents>> answer;
        QObject context;
        VaultTransfer::collect(store, withSecrets, &context,
                               [&](const Result<VaultDocument::Contents> &c) { answer = c; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        const Result<VaultDocument::Contents> contents = answer.value_or(Failure {"no answer"});
        EXPECT_TRUE(contents) << qPrintable(contents.error());
        return contents ? *contents : VaultDocument::Contents {};
    }

    static Result<VaultTransfer::Report> merge(DataController &store,
                                               const VaultDocument::Contents &contents)
    {
        std::optional<Result<VaultTransfer::Report>> answer;
        QObject context;
        VaultTransfer::merge(store, contents, VaultTransfer::Keeper::ThisCommand, &context,
                             [&](const Result<VaultTransfer::Report> &merged) { answer = merged; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(Failure {"no answer"});
    }

    static Snapshot snapshot(DataController &store)
    {
        const VaultDocument::Contents contents = collect(store, true);
        return {contents.binzos, contents.entries};
    }

    // Export, then read the document back as an import would.
    static VaultDocument::Contents exported(DataController &store, bool withSecrets)
    {
        const Result<VaultDocument::Contents> read
            = VaultDocument::read(VaultDocument::write(collect(store, withSecrets)));
        EXPECT_TRUE(read) << qPrintable(read.error());
        return read ? *read : VaultDocument::Contents {};
    }
};

TEST_F(VaultTransferTest, ExportImportedIntoAnEmptyStoreGivesTheSameStore)
{
    auto source = usedStore();
    const Snapshot original = snapshot(*source);
    for (const bool withSecrets : {true, false}) {
        SCOPED_TRACE(withSecrets ? "with secrets" : "without secrets");
        const VaultDocument::Contents contents = exported(*source, withSecrets);
        const QString name = withSecrets ? "copy-with" : "copy-without";
        // Another computer's keyring: only what the file carries arrives there.
        secrets.clear();
        {
            auto fresh = openStore(name);
            const Result<VaultTransfer::Report> result = merge(*fresh, contents);
            ASSERT_TRUE(result) << qPrintable(result.error());
            EXPECT_EQ(result->binzosAdded, 4);
            EXPECT_EQ(result->entriesWithoutValue, withSecrets ? 0 : 2);
        }
        // Read back from disk: the import was saved, ids, dates and counts included.
        auto reopened = openStore(name);
        Snapshot expected = original;
        if (!withSecrets)
            expected.entries.removeIf([](const Entry::Fields &e) { return e.isSensitive; });
        EXPECT_EQ(snapshot(*reopened), expected);
    }
}

TEST_F(VaultTransferTest, ImportMergesByIdAndNeverDuplicates)
{
    auto source = usedStore();
    const VaultDocument::Contents original = exported(*source, true);
    auto target = openStore("target");
    ASSERT_TRUE(merge(*target, original));

    // The same file again: everything is already there.
    const Result<VaultTransfer::Report> again = merge(*target, original);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->binzosAdded + again->entriesAdded + again->entriesUpdated, 0);
    EXPECT_EQ(target->entries().size(), original.entries.size());
    EXPECT_EQ(target->binzos().size(), original.binzos.size());

    // Meanwhile the target copied the phone and the source edited it: the newer content and
    // the greater use count win, in both directions.
    Entry *phoneHere = target->entries().at(0);
    target->markUsed(phoneHere);
    target->markUsed(phoneHere);
    Entry *phoneThere = source->entries().at(0);
    ASSERT_EQ(updateEntryAndWait(*source, phoneThere, "Mobile", "+41 79 555 99 99", true), "");
    const VaultDocument::Contents newerFile = exported(*source, true);
    // The two stores share this test's keyring: the target's item says what it said before.
    const QString account = KeychainStore::account(phoneHere->id());
    secrets.put(account, "before");
    const Result<VaultTransfer::Report> newer = merge(*target, newerFile);
    ASSERT_TRUE(newer) << qPrintable(newer.error());
    EXPECT_EQ(newer->entriesUpdated, 1);
    EXPECT_EQ(phoneHere->label(), "Mobile");
    EXPECT_TRUE(phoneHere->isSensitive());
    EXPECT_EQ(secrets.value(account), "+41 79 555 99 99");
    EXPECT_EQ(phoneHere->useCount(), 4);

    // An older file changes no content.
    const Result<VaultTransfer::Report> older = merge(*target, original);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->entriesUpdated, 0);
    EXPECT_EQ(phoneHere->label(), "Mobile");
    EXPECT_EQ(secrets.value(account), "+41 79 555 99 99");
}

TEST_F(VaultTransferTest, BinzosJoinByIdOrNameUnlessTheStoreIsNew)
{
    const QUuid bank = QUuid::createUuid();
    const QUuid travel = QUuid::createUuid();
    const QDateTime at = QDateTime::fromString("2026-01-02T03:04:05.678Z", Qt::ISODateWithMs);
    VaultDocument::Contents contents;
    contents.binzos = {{bank, "bank", "building.columns", "112233", 0, at},
                       {travel, "Travel", "airplane", "445566", 1, at}};
    contents.entries = {{QUuid::createUuid(), "Card", "4111", false, bank, at, at, {}, 0},
                        {QUuid::createUuid(), "Visa", "no", false, travel, at, at, {}, 0}};
    const auto names = [](DataController &store) {
        QStringList names;
        for (const Binzo *binzo : store.binzos())
            names.append(binzo->name());
        return names;
    };

    // A store in use keeps its binzos; the file's Bank joins ours, Travel is new and goes last.
    auto used = openStore("used");
    used->addEntry(used->binzo("Bank"), "IBAN", "CH93 0076 2011 6238 5295 7", false);
    ASSERT_TRUE(merge(*used, contents));
    EXPECT_EQ(names(*used), QStringList({"Personal", "API Keys", "Bank", "Travel"}));
    EXPECT_EQ(used->entries().at(1)->binzoID(), used->binzo("Bank")->id());
    EXPECT_EQ(used->binzo("Travel")->sortIndex(), 3);

    // A new store gives its starting binzos up for the file's, ids and places included.
    auto fresh = openStore("fresh");
    ASSERT_TRUE(merge(*fresh, contents));
    EXPECT_EQ(names(*fresh), QStringList({"bank", "Travel"}));
    EXPECT_EQ(fresh->binzo("Travel")->id(), travel);
    EXPECT_EQ(fresh->binzo("bank")->sortIndex(), 0);
}

TEST_F(VaultTransferTest, KeyringFailureDuringImportChangesNothing)
{
    auto source = usedStore();
    const VaultDocument::Contents contents = exported(*source, true);
    auto target = openStore("target");
    const Snapshot before = snapshot(*target);
    secrets.clear();
    secrets.setFailWrites(true);

    const Result<VaultTransfer::Report> result = merge(*target, contents);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error().contains("could not be stored")) << qPrintable(result.error());
    secrets.setFailWrites(false);
    EXPECT_EQ(snapshot(*target), before);
    EXPECT_TRUE(secrets.accounts().isEmpty());
}

TEST_F(VaultTransferTest, MalformedDocumentsAreRefusedWithTheirFault)
{
    auto source = usedStore();
    const QByteArray good = VaultDocument::write(exported(*source, false));
    const auto edited = [&](const char *from, const char *to) {
        QByteArray document = good;
        return document.replace(from, to);
    };
    const QByteArray firstId = good.mid(good.indexOf("\"id\": \"") + 7, 36);
    const struct
    {
        const char *name;
        QByteArray document;
        const char *fault;
    } cases[] = {
        {"truncated", good.left(good.size() / 2), "not a JSON document"},
        {"empty", "", "not a JSON document"},
        {"other JSON", "{\"entries\": []}", "not a Binzo export"},
        {"newer version", edited("\"version\": 1", "\"version\": 2"), "version 2"},
        {"text for a count", edited("\"useCount\": 2", "\"useCount\": \"2\""), "\"useCount\""},
        {"negative count", edited("\"useCount\": 2", "\"useCount\": -2"), "\"useCount\""},
        {"fractional index", edited("\"sortIndex\": 1", "\"sortIndex\": 1.5"), "\"sortIndex\""},
        {"bad date", edited("\"createdAt\": \"20", "\"createdAt\": \"x20"), "\"createdAt\""},
        {"bad id", edited(firstId.constData(), "not-an-id"), "\"id\" is not an id"},
        {"missing label", edited("\"label\"", "\"labl\""), "\"label\""},
        {"id twice",
         edited(firstId.constData(),
                good.mid(good.indexOf("\"id\": \"", good.indexOf("\"id\": \"") + 1) + 7, 36)
                    .constData()),
         "appears twice"},
    };
    for (const auto &c : cases) {
        const QString error = VaultDocument::read(c.document).error();
        EXPECT_TRUE(error.contains(c.fault)) << c.name << ": " << qPrintable(error);
    }
}

TEST_F(VaultTransferTest, SealedExportOpensOnlyWholeAndWithItsPassphrase)
{
    const QByteArray document = "{\"format\": \"binzo-export\", \"secret\": \"sk_live_x\"}";
    const QByteArray sealed = PassphraseSeal::seal(document, "correct horse");
    ASSERT_TRUE(PassphraseSeal::isSealed(sealed));
    EXPECT_FALSE(sealed.contains("sk_live_x"));
    EXPECT_EQ(PassphraseSeal::open(sealed, "correct horse"), document);

    QByteArray hostile = sealed;
    hostile[16 + 8 + 7] = char(0x7f); // memory cost of petabytes
    QByteArray flipped = sealed;
    flipped[flipped.size() - 20] ^= 1;
    QByteArray otherSalt = sealed;
    otherSalt[16 + 16] ^= 1;
    const struct
    {
        const char *name;
        QByteArray data;
        QByteArray passphrase;
    } refused[] = {
        {"wrong passphrase", sealed, "correct horsf"},
        {"cut in the header", sealed.left(20), "correct horse"},
        {"cut in the ciphertext", sealed.chopped(1), "correct horse"},
        {"a changed byte", flipped, "correct horse"},
        {"another salt", otherSalt, "correct horse"},
        {"costs beyond bounds", hostile, "correct horse"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(PassphraseSeal::open(c.data, c.passphrase), std::nullopt) << c.name;
}

} // namespace
