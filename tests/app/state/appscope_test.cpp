// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/appscope.h"
#include "core/state/providerfamily.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvanta::app;

namespace {

// The constructors and destructors below append to this list, which makes their order visible. It
// lasts longer than one test, so a test that reads it has to clear it first.
std::vector<std::string> g_events;

struct Repo {
    explicit Repo(AppScope &) { g_events.push_back("repo+"); }
    virtual ~Repo() { g_events.push_back("repo-"); }
    virtual int answer() const { return 1; }
};

struct FakeRepo : Repo {
    explicit FakeRepo(AppScope &s) : Repo(s) {}
    int answer() const override { return 42; }
};

struct Consumer {
    // The repo is fetched before the consumer is built, so it is created first and the stored
    // reference stays valid until the consumer is gone.
    static std::unique_ptr<Consumer> create(AppScope &scope) { return std::make_unique<Consumer>(scope.get<Repo>()); }
    explicit Consumer(Repo &r) : repo(r) { g_events.push_back("consumer+"); }
    ~Consumer() { g_events.push_back("consumer-"); }
    Repo &repo;
};

} // namespace

TEST(AppScope, CreatesOnceInDependencyOrderAndDestroysInReverse)
{
    g_events.clear();
    {
        AppScope scope;
        Consumer &c = scope.get<Consumer>();
        EXPECT_EQ(&c, &scope.get<Consumer>());
        EXPECT_EQ(c.repo.answer(), 1);
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"repo+", "consumer+", "consumer-", "repo-"}));
}

TEST(AppScope, OverridesReplaceDependenciesForTests)
{
    AppScope scope;
    // Has to come before the first get of the consumer, which binds its repo once, on creation.
    scope.override<Repo>(std::make_unique<FakeRepo>(scope));
    EXPECT_EQ(scope.get<Consumer>().repo.answer(), 42);
}

TEST(ProviderFamily, MemberLivesWhileHeldAndIsRecreatedAfterRelease)
{
    int created = 0, disposed = 0;
    struct Member {
        int *disposed;
        ~Member() { ++*disposed; }
    };
    ProviderFamily<QString, Member> family([&](const QString &) {
        ++created;
        return std::unique_ptr<Member>(new Member{&disposed});
    });
    auto a = family.acquire("slot_1");
    auto b = family.acquire("slot_1");
    EXPECT_EQ(a, b);
    EXPECT_EQ(created, 1);
    a.reset();
    EXPECT_EQ(disposed, 0);
    b.reset();
    EXPECT_EQ(disposed, 1);
    // Looks for a member without creating one, so the count stays at 1 here.
    EXPECT_EQ(family.peek("slot_1"), nullptr);
    // The returned handle is dropped at once, yet a second member had to be created for it.
    family.acquire("slot_1");
    EXPECT_EQ(created, 2);
}
