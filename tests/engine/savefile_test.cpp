#include "savefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
