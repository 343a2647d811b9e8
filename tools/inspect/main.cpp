// SPDX-License-Identifier: MIT
// vellimor-inspect: looks at the program's form descriptions from outside.
//
//   vellimor-inspect describe      every described form as JSON on stdout
//   vellimor-inspect render DIR    every form as first shown, at 96 dpi, to
//                                  DIR/<form name>.png (the client area)
//
// Both verbs fail loudly: a write that does not reach its file (a full disk,
// a closed or full standard output) is named on stderr and the exit status
// is 1. A rendered picture is written under a temporary name in DIR and
// renamed only once it is complete, so DIR never holds a partial <name>.png.
// DIR is used as the bytes given on the command line, whatever their
// encoding: the toolkit's strings cannot carry a name that is not valid
// UTF-8, so the directory is reached through POSIX calls on the raw bytes.
#include "screens/application.h"
#include "vellimor.h"
#include "screens/formtable.h"
#include "screens/formwindow.h"
#include "screens/units.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vellimor;

namespace {

constexpr const char* kTool = "vellimor-inspect";

// --- describe --------------------------------------------------------------

QJsonValue text(std::string_view value)
{
    return toQString(value);
}

QJsonValue textOrNull(std::string_view value)
{
    return value.empty() ? QJsonValue(QJsonValue::Null) : text(value);
}

// A number, or an enum by its numeric value as the description states it.
template<typename T>
QJsonValue optionalInt(const std::optional<T>& value)
{
    return value ? QJsonValue(int(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonObject rect(const TwipRect& r)
{
    return {{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
}

QJsonValue color(const std::optional<OleColor>& c)
{
    if (!c)
        return QJsonValue::Null;
    return QStringLiteral("&H%1&").arg(c->value, 8, 16, QLatin1Char('0')).toUpper();
}

QJsonValue font(const std::optional<Font>& f)
{
    if (!f)
        return QJsonValue::Null;
    return QJsonObject{
        {"face", text(f->face)},
        {"size", f->points},
        {"bold", f->weight >= kWeightBold},
        {"charset", f->charset},
    };
}

QJsonValue route(const Route* r)
{
    if (!r)
        return QJsonValue::Null;
    const char* shape = r->shape == RouteShape::HideThenShow ? "hide-then-show"
        : r->shape == RouteShape::ShowThenHide              ? "show-then-hide"
                                                             : "end";
    return QJsonObject{{"shape", QString::fromLatin1(shape)}, {"target", textOrNull(r->target)}};
}

QJsonObject label(const Label& l)
{
    return {
        {"kind", "Label"},
        {"name", text(l.name)},
        {"index", optionalInt(l.index)},
        {"caption", text(l.caption)},
        {"rect", rect(l.rect)},
        {"tabIndex", l.tabIndex},
        {"backColor", color(l.backColor)},
        {"foreColor", color(l.foreColor)},
        {"font", font(l.font)},
        {"alignment", optionalInt(l.alignment)},
        {"style", QJsonValue::Null},
        {"route", QJsonValue::Null},
    };
}

QJsonObject button(const Catalogue& catalogue, const Form& form, const CommandButton& b)
{
    return {
        {"kind", "CommandButton"},
        {"name", text(b.name)},
        {"index", QJsonValue::Null},
        {"caption", text(b.caption)},
        {"rect", rect(b.rect)},
        {"tabIndex", b.tabIndex},
        {"backColor", color(b.backColor)},
        {"foreColor", QJsonValue::Null},
        {"font", font(b.font)},
        {"alignment", QJsonValue::Null},
        {"style", optionalInt(b.style)},
        {"route", route(catalogue.route(form.name, b.name))},
    };
}

QJsonObject form(const Catalogue& catalogue, const Form& f)
{
    // Controls in tab order, labels before buttons where a tab index is
    // shared, as a reader walks the form.
    struct Row {
        int tabIndex;
        QJsonObject json;
    };
    std::vector<Row> rows;
    for (const Label& l : f.labels)
        rows.push_back({l.tabIndex, label(l)});
    for (const CommandButton& b : f.buttons)
        rows.push_back({b.tabIndex, button(catalogue, f, b)});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.tabIndex < b.tabIndex; });
    QJsonArray controls;
    for (const Row& row : rows)
        controls.append(row.json);

    return {
        {"name", text(f.name)},
        {"caption", text(f.caption)},
        {"client", rect(f.client)},
        {"startUpPosition", optionalInt(f.startUpPosition)},
        {"backColor", color(f.backColor)},
        {"font", font(f.font)},
        {"picture", textOrNull(f.picture)},
        {"controls", controls},
    };
}

// Writes all of bytes to standard output and closes it. Output that cannot
// be delivered (a closed descriptor, a full device, a broken pipe) is only
// seen at one of the three steps, so each is checked.
bool writeStandardOutput(const QByteArray& bytes)
{
    int error = 0;
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()))
        error = errno;
    if (std::fflush(stdout) != 0 && !error)
        error = errno;
    const bool failed = error != 0 || std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 && !error)
        error = errno;
    if (!failed && !error)
        return true;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", kTool,
                 error ? std::strerror(error) : "write error");
    return false;
}

int describe(const Catalogue& catalogue)
{
    QJsonArray forms;
    for (const Form* f : catalogue.forms())
        forms.append(form(catalogue, *f));
    const QJsonDocument document(QJsonObject{{"forms", forms}});
    return writeStandardOutput(document.toJson(QJsonDocument::Indented)) ? 0 : 1;
}

// --- render ----------------------------------------------------------------

// A directory held open by descriptor; names inside it are reached relative
// to it, and shown to the user as the path they gave, byte for byte.
class Directory {
public:
    explicit Directory(std::string path) : m_path(std::move(path)) {}
    ~Directory()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Creates the directory and its missing parents, then opens it.
    bool open();
    // Writes bytes to name inside the directory, all or nothing.
    bool writeFile(const std::string& name, const QByteArray& bytes);

    std::string shown(const std::string& name) const
    {
        return m_path.empty() || m_path.back() == '/' ? m_path + name : m_path + '/' + name;
    }

private:
    void report(const std::string& what, int error) const
    {
        std::fprintf(stderr, "%s: %s: %s\n", kTool, what.c_str(), std::strerror(error));
    }

    std::string m_path;
    int m_fd = -1;
};

bool Directory::open()
{
    // mkdir -p: each parent in turn, then the directory itself. The first
    // step that failed says why better than the open's ENOENT.
    int mkdirError = 0;
    for (std::size_t end = 1; end <= m_path.size(); ++end) {
        if (end < m_path.size() && (m_path[end] != '/' || m_path[end - 1] == '/'))
            continue;
        const std::string prefix = m_path.substr(0, end);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST && !mkdirError)
            mkdirError = errno;
    }
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0)
        return true;
    report("cannot create directory " + m_path, mkdirError ? mkdirError : errno);
    return false;
}

bool Directory::writeFile(const std::string& name, const QByteArray& bytes)
{
    // The temporary is a hidden name of our own next to the final one, so
    // that the rename stays inside one file system. Created with the usual
    // 0666 less umask, like any file the user would write.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = '.' + name + '.' + std::to_string(::getpid()) + '-' + std::to_string(attempt) + ".tmp";
        fd = ::openat(m_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) {
            report("cannot write " + shown(name), errno);
            return false;
        }
    }

    int error = 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && !error) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno != EINTR)
                error = errno;
        } else {
            data += written;
            left -= written;
        }
    }
    // On disk before it has its name, so a crash leaves no partial picture
    // under the final name either.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::renameat(m_fd, temporary.c_str(), m_fd, name.c_str()) != 0)
        error = errno;
    if (!error)
        return true;
    ::unlinkat(m_fd, temporary.c_str(), 0);
    report("cannot write " + shown(name), error);
    return false;
}

int render(const Catalogue& catalogue, const std::string& path)
{
    Directory directory(path);
    if (!directory.open())
        return 1;
    FormTable table(catalogue);
    int failures = 0;
    for (const Form* f : catalogue.forms()) {
        table.show(f->name);
        FormWindow* window = table.find(f->name);
        QApplication::processEvents();
        const std::string name = std::string(f->name) + ".png";
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!window->grab().save(&buffer, "PNG")) {
            std::fprintf(stderr, "%s: cannot encode %s\n", kTool, directory.shown(name).c_str());
            ++failures;
        } else if (!directory.writeFile(name, png)) {
            ++failures;
        }
        table.hide(*window);
    }
    return failures ? 1 : 0;
}

// --- command line ----------------------------------------------------------

// The positional arguments as the bytes given, by the rule the parser uses:
// everything after "--", a lone "-", and anything not starting with '-'.
// None of the tool's options takes a value, so no argument is an option's.
std::vector<std::string> rawPositionalArguments(int argc, char** argv)
{
    std::vector<std::string> positional;
    bool onlyPositional = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (onlyPositional || argument == "-" || argument.empty() || argument[0] != '-')
            positional.push_back(argument);
        else if (argument == "--")
            onlyPositional = true;
    }
    return positional;
}

constexpr const char* kUsage = "usage: vellimor-inspect describe\n"
                               "       vellimor-inspect render DIR\n"
                               "\n"
                               "  describe    every form description as JSON on standard output\n"
                               "  render DIR  every form as first shown, at 96 dpi, to DIR/<form name>.png\n"
                               "              (DIR is created if missing)\n";

int usage(const QString& error)
{
    std::fprintf(stderr, "%s: %s\n%s", kTool, qPrintable(error), kUsage);
    return 2;
}

// The argument that gave the parser the unknown option `name`, as the user
// typed it ("-platform", "--bogus=1"), or empty if none did.
std::string unknownOptionAsTyped(int argc, char** argv, const QString& name)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--")
            break;
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        QString word = QString::fromLocal8Bit(argument.c_str()).mid(argument[1] == '-' ? 2 : 1);
        word = word.left(word.indexOf(u'='));
        if (word == name)
            return argument;
    }
    return {};
}

// The offscreen platform cannot raise a window, and says so each time the
// form table brings a form to the front; for a picture nothing needs to be
// in front, so exactly that notice is left out. Every other message goes on
// as the toolkit would print it.
QtMessageHandler g_toolkitHandler = nullptr;

void withoutRaiseNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support raise()"))
        return;
    if (g_toolkitHandler)
        g_toolkitHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // "-platform" is one unknown word, not the eight letters p, l, a, t, f,
    // o, r and m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows the usage."));
    parser.addOption(help);
    if (!parser.parse(arguments)) {
        const QStringList unknownNames = parser.unknownOptionNames();
        const std::string unknown = unknownNames.isEmpty() ? std::string()
                                                           : unknownOptionAsTyped(argc, argv, unknownNames.first());
        if (!unknown.empty())
            return usage(QStringLiteral("unknown option: ") + QString::fromLocal8Bit(unknown.c_str())
                         + QStringLiteral(" (the tool takes no options but -h and --help)"));
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return writeStandardOutput({}) ? 0 : 1;
    }

    const QStringList positional = parser.positionalArguments();
    const QString verb = positional.value(0);
    if (verb == u"describe")
        return positional.size() == 1 ? describe(programCatalogue())
                                      : usage(QStringLiteral("describe takes no argument"));
    if (verb != u"render")
        return usage(verb.isEmpty() ? QStringLiteral("no verb given") : QStringLiteral("unknown verb: ") + verb);
    if (positional.size() != 2)
        return usage(QStringLiteral("render takes one directory"));

    const std::vector<std::string> raw = rawPositionalArguments(argc, argv);
    if (raw.size() != std::size_t(positional.size()) || raw.back().empty())
        return usage(QStringLiteral("render takes one directory"));

    // Renders are the same whatever desktop runs the tool: offscreen, 96 dpi.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_toolkitHandler = qInstallMessageHandler(withoutRaiseNotice);
    QApplication app(argc, argv);
    setUpApplication(app);
    return render(programCatalogue(), raw.back());
}
