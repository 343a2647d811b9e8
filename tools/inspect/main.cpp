// vellimor-inspect: looks at the program's form descriptions from outside.
//
//   vellimor-inspect describe      every described form as JSON on stdout
//   vellimor-inspect render DIR    every form as first shown, at 96 dpi, to
//                                  DIR/<form name>.png (the client area)
#include "screens/application.h"
#include "vellimor.h"
#include "screens/formtable.h"
#include "screens/formwindow.h"
#include "screens/units.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace vellimor;

namespace {

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string rect(const TwipRect& r)
{
    return "{\"left\":" + std::to_string(r.left) + ",\"top\":" + std::to_string(r.top) + ",\"width\":"
        + std::to_string(r.width) + ",\"height\":" + std::to_string(r.height) + "}";
}

std::string color(const std::optional<OleColor>& c)
{
    if (!c)
        return "null";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&H%08X&", unsigned(c->value));
    return jsonString(buffer);
}

std::string font(const std::optional<Font>& f)
{
    if (!f)
        return "null";
    return "{\"face\":" + jsonString(f->face) + ",\"size\":" + number(f->points)
        + ",\"bold\":" + (f->weight >= 700 ? "true" : "false") + ",\"charset\":" + std::to_string(f->charset) + "}";
}

std::string optionalInt(const std::optional<int>& v)
{
    return v ? std::to_string(*v) : "null";
}

std::string route(const Route* r)
{
    if (!r)
        return "null";
    const char* shape = r->shape == RouteShape::HideThenShow ? "hide-then-show"
        : r->shape == RouteShape::ShowThenHide              ? "show-then-hide"
                                                             : "end";
    return std::string("{\"shape\":\"") + shape + "\",\"target\":" + (r->target.empty() ? "null" : jsonString(r->target)) + "}";
}

struct Row {
    int tabIndex;
    std::string json;
};

int describe(const Catalogue& catalogue)
{
    std::string out = "{\"forms\":[";
    bool firstForm = true;
    for (const Form* form : catalogue.forms()) {
        std::vector<Row> rows;
        for (const Label& l : form->labels) {
            rows.push_back({l.tabIndex,
                            "{\"kind\":\"Label\",\"name\":" + jsonString(l.name) + ",\"index\":" + optionalInt(l.index)
                                + ",\"caption\":" + jsonString(l.caption) + ",\"rect\":" + rect(l.rect)
                                + ",\"tabIndex\":" + std::to_string(l.tabIndex) + ",\"backColor\":" + color(l.backColor)
                                + ",\"foreColor\":" + color(l.foreColor) + ",\"font\":" + font(l.font)
                                + ",\"alignment\":" + optionalInt(l.alignment) + ",\"style\":null,\"route\":null}"});
        }
        for (const CommandButton& b : form->buttons) {
            rows.push_back({b.tabIndex,
                            "{\"kind\":\"CommandButton\",\"name\":" + jsonString(b.name) + ",\"index\":null,\"caption\":"
                                + jsonString(b.caption) + ",\"rect\":" + rect(b.rect) + ",\"tabIndex\":"
                                + std::to_string(b.tabIndex) + ",\"backColor\":" + color(b.backColor)
                                + ",\"foreColor\":null,\"font\":" + font(b.font) + ",\"alignment\":null,\"style\":"
                                + optionalInt(b.style) + ",\"route\":" + route(catalogue.route(form->name, b.name)) + "}"});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.tabIndex < b.tabIndex; });
        out += firstForm ? "\n" : ",\n";
        firstForm = false;
        out += "{\"name\":" + jsonString(form->name) + ",\"caption\":" + jsonString(form->caption) + ",\"client\":"
            + rect(form->client) + ",\"startUpPosition\":" + optionalInt(form->startUpPosition)
            + ",\"backColor\":" + color(form->backColor) + ",\"font\":" + font(form->font) + ",\"picture\":"
            + (form->picture.empty() ? "null" : jsonString(form->picture)) + ",\"controls\":[";
        for (std::size_t i = 0; i < rows.size(); ++i)
            out += (i ? ",\n  " : "\n  ") + rows[i].json;
        out += "]}";
    }
    out += "\n]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int render(const Catalogue& catalogue, const QString& directory)
{
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "vellimor-inspect: cannot create %s\n", qPrintable(directory));
        return 1;
    }
    FormTable table(catalogue);
    int failures = 0;
    for (const Form* form : catalogue.forms()) {
        table.show(form->name);
        FormWindow* window = table.existing(form->name);
        QApplication::processEvents();
        const QString path = QDir(directory).filePath(toQString(form->name) + QStringLiteral(".png"));
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "vellimor-inspect: cannot write %s\n", qPrintable(path));
            ++failures;
        }
        table.hide(*window);
    }
    return failures ? 1 : 0;
}

int usage()
{
    std::fputs("usage: vellimor-inspect describe\n       vellimor-inspect render DIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "describe" && argc == 2)
        return describe(programCatalogue());
    if (command != "render" || argc != 3)
        return usage();
    // Renders are the same whatever desktop runs the tool: offscreen, 96 dpi.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    return render(programCatalogue(), QString::fromLocal8Bit(argv[2]));
}
