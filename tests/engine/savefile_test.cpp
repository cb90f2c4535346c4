// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kv-savefile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Names in a folder, to see that no temporary file was left behind.
    static std::size_t entries(const fs::path& p) {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(p), fs::directory_iterator()));
    }
    static kv::WriteError::Kind failureOf(const std::string& path) {
        try {
            kv::saveFile(path, "new");
        } catch (const kv::WriteError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no failure writing " << path;
        return kv::WriteError::Kind::Other;
    }

    fs::path dir_;
};

TEST_F(SaveFile, WritesAndReplacesWholeFiles) {
    const fs::path target = dir_ / "Resultados.csv";
    kv::saveFile(target.string(), std::string("a,b\r\n\0x", 7));
    EXPECT_EQ(contents(target), std::string("a,b\r\n\0x", 7));
    kv::saveFile(target.string(), "1");  // shorter than before: nothing of the old file stays
    EXPECT_EQ(contents(target), "1");
    EXPECT_EQ(entries(dir_), 1u);
    const auto perms = fs::status(target).permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}

TEST_F(SaveFile, AMissingFolderIsReportedAsSuch) {
    EXPECT_EQ(failureOf((dir_ / "gone" / "x.csv").string()), kv::WriteError::Kind::FolderMissing);
    EXPECT_EQ(entries(dir_), 0u);
}

TEST_F(SaveFile, OtherFailuresLeaveNothingBehind) {
    // The "folder" is a regular file.
    const fs::path plain = dir_ / "plain.csv";
    kv::saveFile(plain.string(), "kept");
    EXPECT_EQ(failureOf((plain / "x.csv").string()), kv::WriteError::Kind::Other);
    EXPECT_EQ(contents(plain), "kept");

    // The target is a folder holding a file: it is neither replaced nor emptied.
    const fs::path folder = dir_ / "folder.csv";
    fs::create_directory(folder);
    kv::saveFile((folder / "inside.csv").string(), "inside");
    EXPECT_EQ(failureOf(folder.string()), kv::WriteError::Kind::Other);
    EXPECT_EQ(contents(folder / "inside.csv"), "inside");
    EXPECT_EQ(entries(dir_), 2u);  // plain.csv and folder.csv, no temporary file
    EXPECT_EQ(entries(folder), 1u);
}

// Target kinds, permissions, owners and stale temporary files are POSIX matters; the Windows
// writer has its own rules (savefile_windows.cpp).
#ifndef _WIN32
// What is at the path decides: a regular file (or what a link leads to) is written, anything
// else is refused and left exactly as it was, with no temporary file behind. Root is refused a
// read-only file too: the permission bits are judged as for an ordinary user.
TEST_F(SaveFile, TargetKinds) {
    const fs::path target = dir_ / "x.csv";
    const fs::path real = dir_ / "real.csv";
    const struct {
        const char* kind;
        std::function<void()> make;
        bool written;
    } cases[] = {
        {"regular", [&] { std::ofstream(target) << "old"; }, true},
        {"missing", [] {}, true},
        {"symlink",
         [&] {
             std::ofstream(real) << "old";
             fs::create_symlink("real.csv", target);
         },
         true},
        {"dangling symlink", [&] { fs::create_symlink("real.csv", target); }, true},
        {"directory", [&] { fs::create_directory(target); }, false},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); }, false},
        {"socket",
         [&] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::strncpy(a.sun_path, target.c_str(), sizeof a.sun_path - 1);
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
             ::close(s);
         },
         false},
        {"read-only",
         [&] {
             std::ofstream(target) << "old";
             fs::permissions(target, fs::perms::owner_read);
         },
         false},
        {"read-only folder",
         [&] {
             fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read);
         },
         false},
        // An open file of this process, not a file reached by name: renaming there would replace
        // whatever file standard output is.
        {"link into /proc", [&] { fs::create_symlink("/proc/self/fd/1", target); }, false},
        {"link to read-only",
         [&] {
             std::ofstream(real) << "old";
             fs::permissions(real, fs::perms::owner_read);
             fs::create_symlink(real, target);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        const auto before = fs::symlink_status(target).type();
        if (c.written) {
            ASSERT_NO_THROW(kv::saveFile(target.string(), "new"));
            EXPECT_EQ(contents(target), "new");
            // A link stays a link, its target holds the bytes.
            EXPECT_EQ(fs::symlink_status(target).type(),
                      before == fs::file_type::not_found ? fs::file_type::regular : before);
            if (before == fs::file_type::symlink) { EXPECT_EQ(contents(real), "new"); }
        } else {
            EXPECT_EQ(failureOf(target.string()), kv::WriteError::Kind::Other);
            EXPECT_EQ(fs::symlink_status(target).type(), before);
            if (fs::is_regular_file(target)) { EXPECT_EQ(contents(target), "old"); }
        }
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_NE(e.path().filename().string().rfind(".kv-save-", 0), 0u) << "left " << e.path();
    }
}

TEST_F(SaveFile, KeepsTheTargetsPermissions) {
    const fs::path target = dir_ / "x.csv";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    kv::saveFile(target.string(), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Under root: another user's file (0644, so only its owner may write it) is refused; the
// folder is open to all. Without root the file cannot be given away, so the case is skipped.
TEST_F(SaveFile, RefusesAnotherUsersFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const fs::path target = dir_ / "x.csv";
    std::ofstream(target) << "old";
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    EXPECT_EQ(failureOf(target.string()), kv::WriteError::Kind::Other);
    EXPECT_EQ(contents(target), "old");
}

// A killed save leaves its temporary file behind, unlocked; the next save in that folder removes
// every such file whatever its age, and never one that a running save holds locked.
TEST_F(SaveFile, ClearsTemporaryFilesNoProcessHolds) {
    const fs::path stale = dir_ / ".kv-save-AbC123";
    const fs::path held = dir_ / ".kv-save-XyZ789";
    const fs::path other = dir_ / ".kv-saved-notes";
    for (const auto& p : {stale, held, other}) std::ofstream(p) << "partial";
    const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);  // as a running save holds its own
    EXPECT_THROW(kv::saveFile((dir_ / "sub" / "x.csv").string(), "new"), kv::WriteError);
    EXPECT_TRUE(fs::exists(stale));  // a refused save touches nothing
    kv::saveFile((dir_ / "x.csv").string(), "new");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(other));
    ::close(lock);
    kv::saveFile((dir_ / "x.csv").string(), "newer");
    EXPECT_FALSE(fs::exists(held));
}

// A writer that needs a file name fills the temporary file; the target is replaced only when it
// succeeded, and only by the very file it was handed.
TEST_F(SaveFile, WritersThatNeedAFileName) {
    const fs::path target = dir_ / "x.xlsx";
    std::ofstream(target) << "old";
    kv::saveFileThrough(target.string(), [](const std::string& name) { std::ofstream(name) << "workbook"; });
    EXPECT_EQ(contents(target), "workbook");
    EXPECT_THROW(
        kv::saveFileThrough(target.string(), [](const std::string&) { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_THROW(kv::saveFileThrough(target.string(),
                                     [&](const std::string& name) {
                                         std::ofstream(dir_ / "other") << "replaced";
                                         fs::rename(dir_ / "other", name);
                                     }),
                 kv::WriteError);
    EXPECT_EQ(contents(target), "workbook");
    EXPECT_EQ(entries(dir_), 1u);
}

// Replacing a file that has another hard link gives a new file: the other name keeps the
// earlier content, and the save says how many such names there are.
TEST_F(SaveFile, ReportsHardLinksThatKeepTheEarlierContent) {
    const fs::path target = dir_ / "x.csv";
    std::ofstream(target) << "old";
    fs::create_hard_link(target, dir_ / "y.csv");
    EXPECT_EQ(kv::saveFile(target.string(), "new").otherLinks, 1u);
    EXPECT_EQ(contents(dir_ / "y.csv"), "old");
    EXPECT_EQ(kv::saveFile(target.string(), "newer").otherLinks, 0u);
}

// Bytes through the temporary folder: nothing stays there, and a TMPDIR that is missing or not
// a folder is named as the cause.
TEST_F(SaveFile, BytesThroughTheTemporaryFolder) {
    const char* was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    const auto fill = [](const std::string& name) { std::ofstream(name) << "bytes"; };
    ::setenv("TMPDIR", dir_.c_str(), 1);
    EXPECT_EQ(kv::bytesThroughTemporaryFile(fill), "bytes");
    EXPECT_EQ(entries(dir_), 0u);
    std::ofstream(dir_ / "plain") << "x";
    for (const fs::path& bad : {dir_ / "missing", dir_ / "plain"}) {
        ::setenv("TMPDIR", bad.c_str(), 1);
        try {
            kv::bytesThroughTemporaryFile(fill);
            ADD_FAILURE() << bad;
        } catch (const kv::WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.string() + " (TMPDIR)"), std::string::npos) << e.what();
        }
    }
    if (was)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

#endif  // _WIN32

}  // namespace
