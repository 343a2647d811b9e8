// SPDX-License-Identifier: MIT
// The inspection tool run as a user runs it: a child process with its own
// standard output and error, writing into real directories. Paths are kept
// as bytes throughout, since some of them are not valid UTF-8.
#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------ helpers

std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Names in a directory, "." and ".." left out; empty if it cannot be read.
std::set<std::string> entries(const std::string& directory)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    ::closedir(dir);
    return names;
}

void removeTree(const std::string& path)
{
    ::nftw(
        path.c_str(), [](const char* item, const struct stat*, int, FTW*) { return ::remove(item); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// Where standard output of the tool goes.
enum class Output { File, FullDevice, Closed };

struct Launch {
    std::vector<std::string> arguments;
    Output output = Output::File;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

struct Exit {
    bool exited = false;  // false: killed by a signal
    int status = -1;
    std::string out;
    std::string err;
};

// A scratch directory of the test's own, removed with everything in it.
class Scratch {
public:
    Scratch()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vellimor-inspect-test.XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        // A desktop session gives every program a private runtime folder;
        // without one the toolkit complains on stderr.
        std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/vellimor-inspect-runtime.XXXXXX";
        if (::mkdtemp(runtime.data()))
            m_runtime = runtime;
    }
    ~Scratch()
    {
        if (!m_path.empty())
            removeTree(m_path);
        if (!m_runtime.empty())
            removeTree(m_runtime);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool isValid() const { return !m_path.empty() && !m_runtime.empty(); }
    const std::string& path() const { return m_path; }
    const std::string& runtime() const { return m_runtime; }
    std::string file(const std::string& name) const { return m_path + '/' + name; }

private:
    std::string m_path;
    std::string m_runtime;
};

// Runs the built tool with the given arguments (bytes, passed unchanged),
// its standard output and error captured in files of the scratch folder.
Exit runTool(const Scratch& scratch, const Launch& launch)
{
    const std::string outPath = scratch.file("stdout");
    const std::string errPath = scratch.file("stderr");
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        ::close(err);
        switch (launch.output) {
        case Output::File: {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::close(out);
            break;
        }
        case Output::FullDevice: {
            const int out = ::open("/dev/full", O_WRONLY);
            ::dup2(out, 1);
            ::close(out);
            break;
        }
        case Output::Closed:
            ::close(1);
            break;
        }
        if (launch.fileSizeLimit != RLIM_INFINITY) {
            // A write past the limit then fails with EFBIG, as one past the
            // end of a full disk fails with ENOSPC, instead of killing the
            // process.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::setenv("XDG_RUNTIME_DIR", scratch.runtime().c_str(), 1);
        ::alarm(120);  // a hung tool ends as a failure, not a stuck suite
        std::vector<char*> argv{const_cast<char*>(VELLIMOR_INSPECT)};
        for (const std::string& argument : launch.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(VELLIMOR_INSPECT, argv.data());
        ::_exit(127);
    }
    Exit result;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return result;
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readAll(outPath);
    result.err = readAll(errPath);
    return result;
}

struct FormSize {
    int width = 0;
    int height = 0;
};

// Every form's client size in pixels at 96 dpi, by name, from the tool's
// own description.
std::map<std::string, FormSize> describedForms()
{
    Scratch scratch;
    const Exit run = runTool(scratch, {{"describe"}});
    std::map<std::string, FormSize> forms;
    const QJsonArray array = QJsonDocument::fromJson(QByteArray::fromStdString(run.out))[u"forms"].toArray();
    for (const QJsonValue& form : array) {
        const QJsonObject client = form[u"client"].toObject();
        const auto pixels = [&](const char* key) { return int(std::lround(client[QLatin1String(key)].toInt() / 15.0)); };
        forms[form[u"name"].toString().toStdString()] = {pixels("width"), pixels("height")};
    }
    return forms;
}

// Empty if path holds a whole PNG picture of the form's client size, else
// what is wrong with it.
std::string checkPicture(const std::string& path, const FormSize& size)
{
    if (!exists(path))
        return "missing";
    const std::string bytes = readAll(path);
    if (bytes.empty())
        return "empty file";
    QImage image;
    if (!image.loadFromData(QByteArray::fromStdString(bytes), "PNG"))
        return "not a readable PNG (" + std::to_string(bytes.size()) + " bytes)";
    if (image.width() != size.width || image.height() != size.height)
        return "size " + std::to_string(image.width()) + "x" + std::to_string(image.height());
    // A PNG cut off inside its last data chunk can still decode; a whole one
    // ends with its IEND chunk.
    static const std::string iend("IEND\xae\x42\x60\x82", 8);
    if (bytes.size() < iend.size() || bytes.compare(bytes.size() - iend.size(), iend.size(), iend) != 0)
        return "no end chunk";
    return {};
}

// ------------------------------------------------------------ describe

TEST(InspectDescribe, PrintsEveryFormAsJson)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const Exit run = runTool(scratch, {{"describe"}});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " at " << error.offset;
    const QJsonArray forms = document[u"forms"].toArray();
    EXPECT_EQ(forms.size(), 80);
    std::set<QString> names;
    for (const QJsonValue& form : forms) {
        EXPECT_TRUE(names.insert(form[u"name"].toString()).second) << form[u"name"].toString().toStdString();
        EXPECT_TRUE(form[u"controls"].isArray());
    }

    // The home menu as a user knows it: its caption and its first button,
    // with texts that come through as the characters they are.
    const auto home = std::find_if(forms.begin(), forms.end(), [](const QJsonValue& f) { return f[u"name"].toString() == u"Form00"; });
    ASSERT_NE(home, forms.end());
    EXPECT_EQ((*home)[u"caption"].toString(), QStringLiteral("首頁"));
    const QJsonArray controls = (*home)[u"controls"].toArray();
    const auto command0 = std::find_if(controls.begin(), controls.end(), [](const QJsonValue& c) { return c[u"name"].toString() == u"Command0"; });
    ASSERT_NE(command0, controls.end());
    EXPECT_EQ((*command0)[u"caption"].toString(), QStringLiteral("心理測驗"));
    EXPECT_EQ((*command0)[u"route"][u"target"].toString(), QStringLiteral("Form0"));
    EXPECT_EQ((*command0)[u"font"][u"size"].toDouble(), 20.25);
}

struct LostOutput {
    const char* name;
    Output output;
    const char* reason;  // strerror text stderr must give
};

void PrintTo(const LostOutput& row, std::ostream* out)
{
    *out << row.name;
}

class InspectDescribeLost : public ::testing::TestWithParam<LostOutput> {};

TEST_P(InspectDescribeLost, FailsAndSaysSo)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const Exit run = runTool(scratch, {{"describe"}, GetParam().output});
    ASSERT_TRUE(run.exited) << "killed, status " << run.status;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write standard output"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, InspectDescribeLost,
    ::testing::Values(
        // describe > /dev/full
        LostOutput{"FullDevice", Output::FullDevice, "No space left on device"},
        // describe >&-
        LostOutput{"ClosedStandardOutput", Output::Closed, "Bad file descriptor"}),
    [](const ::testing::TestParamInfo<LostOutput>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ options

struct UnknownOption {
    const char* name;
    std::vector<std::string> arguments;
    const char* named;  // how stderr must name the option
};

void PrintTo(const UnknownOption& row, std::ostream* out)
{
    *out << row.name;
}

class InspectUnknownOption : public ::testing::TestWithParam<UnknownOption> {};

TEST_P(InspectUnknownOption, IsNamedAsTyped)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const Exit run = runTool(scratch, {GetParam().arguments});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find(std::string("unknown option: ") + GetParam().named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: vellimor-inspect describe"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, InspectUnknownOption,
    ::testing::Values(
        // The toolkit's own option, which the tool does not take: one word,
        // not eight one-letter options.
        UnknownOption{"SingleDashWord", {"-platform"}, "-platform"},
        UnknownOption{"SingleDashWordAfterTheVerb", {"render", "-platform", "xcb", "pictures"}, "-platform"},
        UnknownOption{"DoubleDashWithValue", {"describe", "--platform=xcb"}, "--platform=xcb"},
        UnknownOption{"SingleLetter", {"-x", "describe"}, "-x"},
        UnknownOption{"AfterHelpSpelledAsAWord", {"-help", "-q"}, "-q"}),
    [](const ::testing::TestParamInfo<UnknownOption>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ render

TEST(InspectRender, WritesIntoADirectoryWhoseNameIsNotUtf8)
{
    const std::map<std::string, FormSize> forms = describedForms();
    ASSERT_EQ(forms.size(), 80u);
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    // Latin-1 "é", and a lone continuation byte, in two levels the tool
    // creates itself.
    const std::string parent = scratch.file("caf\xe9");
    const std::string target = parent + "/\x80pictures";
    const Exit run = runTool(scratch, {{"render", target}});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.err;
    // A run that succeeds says nothing.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    std::set<std::string> expected;
    for (const auto& [name, size] : forms) {
        expected.insert(name + ".png");
        EXPECT_EQ(checkPicture(target + '/' + name + ".png", size), "") << name;
    }
    EXPECT_EQ(entries(target), expected);
    // Nothing went anywhere else: the scratch folder holds the new parent and
    // the captured outputs only.
    EXPECT_EQ(entries(scratch.path()), (std::set<std::string>{"caf\xe9", "stdout", "stderr"}));
    EXPECT_EQ(entries(parent), (std::set<std::string>{"\x80pictures"}));
}

TEST(InspectRender, ADirectoryThatCannotBeCreatedIsNamed)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string file = scratch.file("plain-file");
    std::ofstream(file) << "not a directory\n";
    const std::string target = file + "/pictures";
    const Exit run = runTool(scratch, {{"render", target}});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot create directory " + target + ": Not a directory"), std::string::npos) << run.err;
    EXPECT_FALSE(exists(target));
}

// A place where some of the pictures cannot be written. prepare gets the
// scratch folder and returns the render directory, or empty to skip.
struct Obstacle {
    const char* name;
    std::function<std::string(const Scratch&)> prepare;
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::function<void(const std::string&)> cleanUp = [](const std::string&) {};
};

void PrintTo(const Obstacle& row, std::ostream* out)
{
    *out << row.name;
}

class InspectRenderObstacle : public ::testing::TestWithParam<Obstacle> {};

TEST_P(InspectRenderObstacle, NamesEveryFailedPictureAndLeavesNoPartialOne)
{
    const std::map<std::string, FormSize> forms = describedForms();
    ASSERT_EQ(forms.size(), 80u);
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string target = GetParam().prepare(scratch);
    if (target.empty())
        GTEST_SKIP() << "this place cannot be set up here";
    const std::set<std::string> before = entries(target);

    struct CleanUp {
        const Obstacle& obstacle;
        const std::string& target;
        ~CleanUp() { obstacle.cleanUp(target); }
    } cleanUp{GetParam(), target};

    const Exit run = runTool(scratch, {{"render", target}, Output::File, GetParam().fileSizeLimit});
    const std::set<std::string> after = entries(target);
    ASSERT_TRUE(run.exited) << "killed, status " << run.status;
    EXPECT_EQ(run.status, 1);

    // Each picture is either there and whole, or missing and named on
    // stderr; nothing else (a temporary) is left in the directory.
    int failed = 0;
    std::set<std::string> expected = before;
    for (const auto& [name, size] : forms) {
        const std::string file = name + ".png";
        const bool named = run.err.find("cannot write " + target + '/' + file + ": ") != std::string::npos;
        if (before.count(file)) {
            EXPECT_TRUE(named) << file << " was in the way, yet not named:\n" << run.err;
            ++failed;
        } else if (after.count(file)) {
            EXPECT_FALSE(named) << file << " named as failed, yet written";
            EXPECT_EQ(checkPicture(target + '/' + file, size), "") << file;
            expected.insert(file);
        } else {
            EXPECT_TRUE(named) << file << " missing, yet not named:\n" << run.err;
            ++failed;
        }
    }
    EXPECT_GT(failed, 0) << "the place held every picture; the obstacle did not work";
    EXPECT_EQ(after, expected);
}

std::string inScratch(const Scratch& scratch, const char* name)
{
    const std::string path = scratch.file(name);
    return ::mkdir(path.c_str(), 0755) == 0 ? path : std::string();
}

INSTANTIATE_TEST_SUITE_P(
    Places, InspectRenderObstacle,
    ::testing::Values(
        // A real full disk: a small memory file system, where mounting is
        // allowed (as root outside a container).
        Obstacle{"FullFileSystem",
                 [](const Scratch& scratch) {
                     const std::string path = inScratch(scratch, "small-disk");
                     if (path.empty() || ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") != 0)
                         return std::string();
                     return path;
                 },
                 RLIM_INFINITY,
                 [](const std::string& path) { ::umount2(path.c_str(), MNT_DETACH); }},
        // Writes stop partway through the larger pictures, as on a disk that
        // fills up while one is written; the smaller ones fit.
        Obstacle{"WritesCutOffPartway", [](const Scratch& scratch) { return inScratch(scratch, "limited"); }, 24 * 1024},
        // Another program left a directory under a picture's name.
        Obstacle{"NameTakenByADirectory",
                 [](const Scratch& scratch) {
                     const std::string path = inScratch(scratch, "taken");
                     if (path.empty() || ::mkdir((path + "/Form1.png").c_str(), 0755) != 0)
                         return std::string();
                     return path;
                 }}),
    [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

}  // namespace
