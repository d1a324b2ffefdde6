/*
 * Turns a JSON sprite description into sheet, animation, frame and module records. loadSheet lays
 * included files beneath the file's own keys and passes the result to parseSheet, which expands
 * the "use" references, keeps the expanded text as the recipe and walks the animations down to
 * their modules. A Builder shared by the whole sheet collects the pictures, so modules refer to
 * them by index. When parsing returns false, the output may be partly filled.
 */
#include "tools/assetgen/Manifest.h"

#include <map>

#include "platform/Log.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Files.h"

namespace assetgen {

namespace {

constexpr int kMaxUseDepth = 16;  // guards against a def that uses itself
constexpr int kMaxSweepFrames = 64;

// Fractions are cut toward zero, so 2.9 reads as 2; a value of another type counts as missing.
int integer(const Json& j, const char* key, int fallback = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

// Leaves a and b as they were unless the key holds at least two numbers, so callers set their
// defaults first.
void pair(const Json& j, const char* key, double& a, double& b) {
    auto it = j.find(key);
    if (it != j.end() && it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        a = (*it)[0].get<double>();
        b = (*it)[1].get<double>();
    }
}

// Keeps references to the named pictures and the sheet, so both must outlive it. One Builder
// serves one sheet, because its index refers to positions in that sheet's picture list.
class Builder {
public:
    Builder(const Json& named, SheetDef& sheet) : m_named(named), m_sheet(sheet) {}

    // The picture index and origin of a module's "pic" (a name or an inline picture).
    bool picture(const Json& pic, int& index, double& ox, double& oy) {
        const Json* def = &pic;
        if (pic.is_string()) {
            auto it = m_named.find(pic.get<std::string>());
            if (it == m_named.end()) {
                pf::log("Error assetgen: %s names an unknown picture \"%s\"", m_sheet.file.c_str(),
                        pic.get<std::string>().c_str());
                return false;
            }
            def = &*it;
        }
        // A name is followed once: a named entry that is itself a string fails here, as does a
        // missing "pic", which arrives as null.
        if (!def->is_object() || !def->contains("size")) {
            pf::log("Error assetgen: %s has a picture without a size", m_sheet.file.c_str());
            return false;
        }
        PictureDef p;
        pair(*def, "size", p.w, p.h);
        if (p.w <= 0 || p.h <= 0) {
            pf::log("Error assetgen: %s has a picture of size %gx%g", m_sheet.file.c_str(), p.w, p.h);
            return false;
        }
        p.draw = def->value("draw", Json::array());
        const Json origin = def->value("origin", Json());
        ox = oy = 0;
        // For a 20x30 picture "center" gives 10,15 and "bottom" gives 10,30, the middle of the
        // lower edge. Without a usable origin it stays at 0,0, the top-left corner.
        if (origin == "center") ox = p.w / 2, oy = p.h / 2;
        else if (origin == "bottom") ox = p.w / 2, oy = p.h;
        else pair(*def, "origin", ox, oy);
        // The origin is left out of the key, so pictures that differ just there share one index
        // while the caller still gets its own ox and oy.
        const std::string key = Json{{"size", {p.w, p.h}}, {"draw", p.draw}}.dump();
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            index = found->second;
            return true;
        }
        index = static_cast<int>(m_sheet.pictures.size());
        m_index[key] = index;
        m_sheet.pictures.push_back(std::move(p));
        return true;
    }

    bool module(const Json& m, ModuleDef& out) {
        double ox = 0, oy = 0;
        if (!picture(m.value("pic", Json()), out.picture, ox, oy)) return false;
        double ax = 0, ay = 0;
        pair(m, "at", ax, ay);
        // "at" places the origin, while x and y hold the top-left corner: a 20x30 picture with
        // origin "bottom" at 0,0 gives -10,-30.
        out.x = ax - ox;
        out.y = ay - oy;
        out.angle = integer(m, "angle");
        out.mirrorX = integer(m, "mirror_x");
        out.mirrorY = integer(m, "mirror_y");
        out.colorCode = integer(m, "color");
        out.scale = integer(m, "scale");
        return true;
    }

    bool frame(const Json& f, FrameDef& out) {
        Json modules = f.value("modules", Json::array());
        // A "pic" directly on the frame becomes one more module at 0,0, after the listed ones.
        if (f.contains("pic")) modules.push_back(Json{{"pic", f["pic"]}});
        for (const Json& m : modules) {
            ModuleDef md;
            if (!module(m, md)) return false;
            out.modules.push_back(md);
        }
        pair(f, "offset", out.offsetX, out.offsetY);
        pair(f, "shift", out.shiftX, out.shiftY);
        if (f.contains("box") && f["box"].is_array() && f["box"].size() == 4)
            for (int i = 0; i < 4; ++i) out.box[i] = f["box"][i].is_number() ? f["box"][i].get<double>() : 0;
        out.flip = integer(f, "flip");
        out.angle = integer(f, "angle");
        out.shear = integer(f, "shear");
        out.scale = integer(f, "scale");
        return true;
    }

private:
    const Json& m_named;
    SheetDef& m_sheet;
    std::map<std::string, int> m_index;
};

// A copy of `node` with every string "$name" of `vars` replaced by its number.
Json substitute(const Json& node, const std::map<std::string, double>& vars) {
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        // Replaces whole strings, not parts: with x known, "$x" becomes a number but "$x+1" stays
        // text, as does a name that is not in vars.
        if (text.size() > 1 && text[0] == '$') {
            auto it = vars.find(text.substr(1));
            if (it != vars.end()) return it->second;
        }
        return node;
    }
    if (node.is_array()) {
        Json out = Json::array();
        for (const Json& item : node) out.push_back(substitute(item, vars));
        return out;
    }
    if (!node.is_object()) return node;
    Json out = Json::object();
    for (auto it = node.begin(); it != node.end(); ++it) out[it.key()] = substitute(it.value(), vars);
    return out;
}

// The frames of an animation: its own "frames", then the "sweep" frames made
// from the "frame" template, with "$i" the sweep index and every variable of
// "vars" running evenly from its first to its second number.
bool animationFrames(const Json& a, const std::string& file, Json& frames) {
    frames = a.value("frames", Json::array());
    auto sweep = a.find("sweep");
    if (sweep == a.end()) return true;
    const int count = sweep->is_object() ? static_cast<int>(sweep->value("count", 0.0)) : 0;
    if (count < 1 || count > kMaxSweepFrames || !a.contains("frame")) {
        pf::log("Error assetgen: %s: a sweep needs a \"frame\" and a count of 1-%d", file.c_str(), kMaxSweepFrames);
        return false;
    }
    const Json vars = sweep->value("vars", Json::object());
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 with both ends included: a count of 5 gives 0, 0.25, 0.5, 0.75 and 1,
        // so a variable going from 10 to 30 takes 10, 15, 20, 25, 30. A count of 1 would divide by
        // zero and takes the first number instead.
        const double f = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        std::map<std::string, double> values{{"i", i}};
        for (auto it = vars.begin(); it != vars.end(); ++it) {
            const double from = numAt(it.value(), 0), to = numAt(it.value(), 1, from);
            values[it.key()] = from + (to - from) * f;
        }
        frames.push_back(substitute(a["frame"], values));
    }
    return true;
}

}  // namespace

// Lays the named defs down first, later names over earlier ones, then the object's own keys on
// top. With def a as {"x":1,"p":{"q":1,"r":2}}, the node {"use":"a","p":{"q":5}} becomes
// {"x":1,"p":{"q":5,"r":2}}. Arrays are replaced whole, not joined.
Json expandUse(const Json& node, const Json& defs, int depth) {
    if (node.is_array()) {
        Json out = Json::array();
        for (const Json& item : node) out.push_back(expandUse(item, defs, depth));
        return out;
    }
    if (!node.is_object()) return node;
    Json out = Json::object();
    // Depth grows with a "use" that is followed, not with nesting. At the limit the reference is
    // dropped and the object's own keys are kept.
    if (node.contains("use") && depth < kMaxUseDepth) {
        const Json names = node["use"].is_array() ? node["use"] : Json::array({node["use"]});
        for (const Json& name : names) {
            if (!name.is_string() || !defs.contains(name.get<std::string>())) {
                pf::log("Error assetgen: \"use\" names no def %s", name.dump().c_str());
                // An unknown name is logged and skipped; the caller is not told.
                continue;
            }
            out.merge_patch(expandUse(defs[name.get<std::string>()], defs, depth + 1));
        }
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "use") continue;
        Json value = expandUse(it.value(), defs, depth);
        if (value.is_object() && out.contains(it.key()) && out[it.key()].is_object()) out[it.key()].merge_patch(value);
        else out[it.key()] = std::move(value);
    }
    return out;
}

bool parseSheet(const Json& raw, SheetDef& out) {
    if (!raw.is_object() || !raw.contains("file") || !raw["file"].is_string()) {
        pf::log("Error assetgen: a sprite entry needs a \"file\" name");
        return false;
    }
    const Json entry = expandUse(raw, raw.value("defs", Json::object()));
    out = SheetDef();
    out.file = entry["file"].get<std::string>();
    out.percent = integer(entry, "scale", 100);
    out.detail = integer(entry, "detail", 1);
    if (out.percent <= 0 || out.percent > 100 || out.detail < 1 || out.detail > 4) {
        pf::log("Error assetgen: %s: scale must be 1-100 and detail 1-4", out.file.c_str());
        return false;
    }
    // With references already expanded, dropping the defs means that a change to an unused def
    // leaves the recipe as it was, while a change to a used one shows up in the expanded text.
    Json forStamp = entry;
    forStamp.erase("defs");
    out.recipe = forStamp.dump();
    const Json named = entry.value("pictures", Json::object());
    Builder builder(named, out);
    for (const Json& a : entry.value("animations", Json::array())) {
        AnimationDef ad;
        ad.name = a.value("name", std::string());
        ad.delay = integer(a, "delay");
        Json frames;
        if (!animationFrames(a, out.file, frames)) return false;
        for (const Json& f : frames) {
            FrameDef fd;
            if (!builder.frame(f, fd)) return false;
            ad.frames.push_back(std::move(fd));
        }
        out.animations.push_back(std::move(ad));
    }
    if (out.animations.empty()) {
        pf::log("Error assetgen: %s has no animations", out.file.c_str());
        return false;
    }
    return true;
}

bool loadSheet(const std::string& path, SheetDef& out) {
    std::string text;
    if (!readText(path, text)) {
        pf::log("Error assetgen: cannot read %s", path.c_str());
        return false;
    }
    // No callback, no exceptions, comments allowed: a syntax error comes back as a discarded
    // value.
    const Json entry = Json::parse(text, nullptr, false, true);
    if (entry.is_discarded()) {
        pf::log("Error assetgen: %s is not valid JSON", path.c_str());
        return false;
    }
    // Included files (paths relative to this one) lay the ground; this file's own keys win.
    Json merged = Json::object();
    // Keeps the trailing slash. Without a slash in path, npos + 1 wraps to 0 and dir is empty.
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    for (const Json& inc : entry.value("include", Json::array())) {
        std::string incText;
        if (!inc.is_string() || !readText(dir + inc.get<std::string>(), incText)) {
            pf::log("Error assetgen: %s includes %s, which cannot be read", path.c_str(), inc.dump().c_str());
            return false;
        }
        const Json included = Json::parse(incText, nullptr, false, true);
        if (included.is_discarded()) {
            pf::log("Error assetgen: %s is not valid JSON", inc.get<std::string>().c_str());
            return false;
        }
        // Later includes override earlier ones, and a null removes the key. An "include" inside an
        // included file is not followed.
        merged.merge_patch(included);
    }
    Json own = entry;
    own.erase("include");
    merged.merge_patch(own);
    return parseSheet(merged, out);
}

}  // namespace assetgen
