/*
 * Finds the workbook part, its relationships and its sheets inside an Office Open XML package, and
 * edits the package's structure parts. The constructor finds the workbook through the root
 * relationships, or failing that through the content-type overrides. It then parses the workbook
 * and its relationships part, or starts an empty one, and pairs each sheet element with its
 * worksheet relationship through the prefixed id attribute. Later calls change only the parsed
 * content types, relationships and workbook and raise dirty flags. Nothing reaches the package
 * until store() writes the changed documents back, so store() must follow any edit.
 */
#include "spreadsheet_template_ooxml_parts.h"

#include "office_error.h"
#include "spreadsheet_template_xml.h"

#include <QStringList>

#include <cstring>

namespace vexo::office::ooxml {

namespace {

const char* const kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kRelNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// "xl/workbook.xml" → "xl/_rels/workbook.xml.rels"
QString relsOf(const QString& part) {
    // With no slash, lastIndexOf gives -1 and left(0) is empty, so the relationships part sits in
    // a root "_rels/" folder; for "xl/workbook.xml" the slash is at 2, giving "xl/" + "_rels/" +
    // "workbook.xml" + ".rels".
    const qsizetype slash = part.lastIndexOf('/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A relationship's target as a part name: absolute ("/xl/a.xml") or
// relative to the source part's folder, "../" allowed.
QString resolve(const QString& sourcePart, const QString& target) {
    QString t = target;
    // Backslashes become slashes first, so a target written with backslashes resolves the same
    // way.
    t.replace('\\', '/');
    QStringList path;
    if (!t.startsWith('/')) {
        // A relative target starts from the source's folder: split, then drop the file name. An
        // empty source splits into one empty piece, which is removed here, so the path starts
        // empty and the target is read from the package root.
        path = sourcePart.split('/');
        path.removeLast();
    }
    // Empty pieces are skipped, so a leading slash leaves no trace: "/xl/styles.xml" gives
    // "xl/styles.xml", and "worksheets/sheet1.xml" from "xl/workbook.xml" gives
    // "xl/worksheets/sheet1.xml".
    for (const QString& piece : t.split('/', Qt::SkipEmptyParts)) {
        if (piece == QStringLiteral(".")) continue;
        if (piece == QStringLiteral("..")) {
            // A ".." above the root is ignored rather than failing: "../../a.xml" from
            // "xl/workbook.xml" pops "xl", ignores the second "..", and gives "a.xml".
            if (!path.isEmpty()) path.removeLast();
            continue;
        }
        path << piece;
    }
    return path.join('/');
}

// Element names without their namespace prefix.
bool isLocal(const pugi::xml_node& node, const char* local) {
    const char* name = node.name();
    // Only the text after the first colon is compared, so "x:sheet" and "sheet" both match
    // "sheet".
    const char* colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

pugi::xml_node childLocal(const pugi::xml_node& parent, const char* local) {
    for (pugi::xml_node n : parent.children())
        if (isLocal(n, local)) return n;
    // A null node when nothing matches. Its children range is empty, so a workbook without a
    // sheets element leaves the sheet list empty.
    return {};
}

// The prefix the document gives a namespace ("r:" for relationships).
std::string prefixOf(const pugi::xml_node& root, const char* uri, const char* fallback) {
    // Only the root's own xmlns: declarations are searched. A namespace declared deeper, or as the
    // default, falls back to the given prefix. The result keeps the colon, e.g. "r:".
    for (pugi::xml_attribute a : root.attributes()) {
        const char* name = a.name();
        if (std::strncmp(name, "xmlns:", 6) == 0 && std::strcmp(a.value(), uri) == 0) return std::string(name + 6) + ":";
    }
    return fallback;
}

}  // namespace

Parts::Parts(ZipPackage& package, const QString& file) : package_(package), file_(file) {
    sheetxml::parsePart(types_, package_, QStringLiteral("[Content_Types].xml"), file_);
    if (package_.has(QStringLiteral("_rels/.rels"))) {
        pugi::xml_document root;
        sheetxml::parsePart(root, package_, QStringLiteral("_rels/.rels"), file_);
        // Every officeDocument relationship overwrites workbook_, so the last one wins. It is
        // resolved against an empty source, that is, from the package root.
        for (pugi::xml_node r : root.document_element().children())
            if (std::strcmp(r.attribute("Type").value(), kRelOfficeDocument) == 0)
                workbook_ = resolve(QString(), sheetxml::text(r.attribute("Target").value()));
    }
    // The fallback also runs when the relationship names a part that the package lacks.
    if (workbook_.isEmpty() || !package_.has(workbook_)) {
        // Without relationships: the part the content types call the workbook.
        for (pugi::xml_node o : types_.document_element().children()) {
            const char* type = o.attribute("ContentType").value();
            // Accepts any main-part content type of both families checked here, workbook or
            // template, plain or macro-enabled; the last matching override wins.
            if (std::strstr(type, ".main+xml") && (std::strstr(type, "spreadsheetml") || std::strstr(type, "ms-excel")))
                workbook_ = resolve(QString(), sheetxml::text(o.attribute("PartName").value()));
        }
    }
    if (workbook_.isEmpty() || !package_.has(workbook_))
        throw OfficeError(file_, QStringLiteral("в книге нет части workbook"));
    sheetxml::parsePart(workbookXml_, package_, workbook_, file_);
    workbookRels_ = relsOf(workbook_);
    // Without a relationships part, an empty Relationships root is created so that addWorkbookPart
    // has a parent. relsChanged_ stays false, so it is written only once something is added.
    if (package_.has(workbookRels_))
        sheetxml::parsePart(rels_, package_, workbookRels_, file_);
    else
        rels_.append_child("Relationships").append_attribute("xmlns") =
            "http://schemas.openxmlformats.org/package/2006/relationships";

    const pugi::xml_node book = workbookXml_.document_element();
    // The sheet's id attribute uses whatever prefix the workbook root declares for the
    // relationships namespace, e.g. "r:id".
    const std::string idName = prefixOf(book, kRelNamespace, "r:") + "id";
    for (pugi::xml_node s : childLocal(book, "sheets").children()) {
        if (!isLocal(s, "sheet")) continue;
        const char* id = s.attribute(idName.c_str()).value();
        // A sheet is kept only when a relationship has its Id and the worksheet type. Sheets whose
        // relationship has any other type, or has no such Id, are skipped, so sheets_ can hold
        // fewer entries than the workbook lists.
        for (pugi::xml_node r : rels_.document_element().children())
            if (std::strcmp(r.attribute("Id").value(), id) == 0 &&
                std::strcmp(r.attribute("Type").value(), kRelWorksheet) == 0)
                sheets_.push_back({sheetxml::text(s.attribute("name").value()),
                                   resolve(workbook_, sheetxml::text(r.attribute("Target").value()))});
    }
    // Only the first sheet's part is checked for existence in the package.
    if (sheets_.empty() || !package_.has(sheets_.front().part))
        throw OfficeError(file_, QStringLiteral("в книге нет листа"));
}

QString Parts::partOfType(const char* relationshipType) const {
    // Takes the first relationship of the type, resolved against the workbook's folder: with
    // workbook "xl/workbook.xml", target "styles.xml" gives "xl/styles.xml".
    for (pugi::xml_node r : rels_.document_element().children())
        if (std::strcmp(r.attribute("Type").value(), relationshipType) == 0)
            return resolve(workbook_, sheetxml::text(r.attribute("Target").value()));
    return {};
}

QString Parts::addWorkbookPart(const QString& fileName, const char* relationshipType, const char* contentType) {
    // fileName is relative to the workbook's folder. The relationship stores it as given, while
    // the override gets the resolved package name with a leading slash.
    const QString part = resolve(workbook_, fileName);
    int n = 1;
    QString id;
    const auto taken = [&](const QString& candidate) {
        for (pugi::xml_node r : rels_.document_element().children())
            if (sheetxml::text(r.attribute("Id").value()) == candidate) return true;
        return false;
    };
    // Numbers are tried from 1 upward until no existing relationship uses the id, so if the id
    // with 1 is taken the new part gets the id with 2.
    do id = QStringLiteral("rIdVexo%1").arg(n++);
    while (taken(id));
    pugi::xml_node rel = rels_.document_element().append_child("Relationship");
    rel.append_attribute("Id") = sheetxml::utf8(id).c_str();
    rel.append_attribute("Type") = relationshipType;
    rel.append_attribute("Target") = sheetxml::utf8(fileName).c_str();
    pugi::xml_node over = types_.document_element().append_child("Override");
    over.append_attribute("PartName") = sheetxml::utf8("/" + part).c_str();
    over.append_attribute("ContentType") = contentType;
    // Both flags are set because both documents gained an entry and store() must write both.
    relsChanged_ = typesChanged_ = true;
    return part;
}

void Parts::removeWorkbookPart(const char* relationshipType) {
    // The part to delete comes from the first relationship of the type, but the loop below removes
    // every relationship of that type.
    const QString part = partOfType(relationshipType);
    // No relationship of the type means nothing is removed and no flag is set.
    if (part.isEmpty()) return;
    package_.removePart(part);
    for (pugi::xml_node r = rels_.document_element().first_child(); r;) {
        // The next sibling is taken before the node is removed, because a removed node can no
        // longer lead to its siblings.
        const pugi::xml_node next = r.next_sibling();
        if (std::strcmp(r.attribute("Type").value(), relationshipType) == 0) rels_.document_element().remove_child(r);
        r = next;
    }
    const std::string name = sheetxml::utf8("/" + part);
    for (pugi::xml_node o = types_.document_element().first_child(); o;) {
        const pugi::xml_node next = o.next_sibling();
        // Part names are compared case-insensitively, and every override naming the part is
        // removed.
        if (QString::fromUtf8(o.attribute("PartName").value()).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            types_.document_element().remove_child(o);
        o = next;
    }
    relsChanged_ = typesChanged_ = true;
}

void Parts::setWorkbookKind(bool asTemplate) {
    // Content-type overrides name parts with a leading slash.
    const QString name = "/" + workbook_;
    pugi::xml_node over;
    for (pugi::xml_node o : types_.document_element().children())
        if (QString::fromUtf8(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0) over = o;
    // Without an override, one is created with an empty ContentType. It holds no macro marker, so
    // it receives a non-macro type below and marks the types changed.
    if (!over) {
        over = types_.document_element().append_child("Override");
        over.append_attribute("PartName") = sheetxml::utf8(name).c_str();
        over.append_attribute("ContentType");
    }
    // A macro-enabled workbook stays macro-enabled; only the workbook-or-template half of the type
    // is chosen by asTemplate.
    const bool macros = std::strstr(over.attribute("ContentType").value(), "macroEnabled") != nullptr;
    const char* type = macros ? (asTemplate ? "application/vnd.ms-excel.template.macroEnabled.main+xml"
                                            : "application/vnd.ms-excel.sheet.macroEnabled.main+xml")
                              : (asTemplate ? "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"
                                            : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    // The types are marked changed only when the type actually differs, so an unchanged kind
    // rewrites nothing.
    if (std::strcmp(over.attribute("ContentType").value(), type) != 0) {
        over.attribute("ContentType") = type;
        typesChanged_ = true;
    }
}

void Parts::store() {
    // Only documents with a raised flag are serialized. Clearing the flags afterwards means a
    // second store() with no edits in between writes nothing.
    if (typesChanged_) package_.setPart(QStringLiteral("[Content_Types].xml"), sheetxml::serialize(types_));
    if (relsChanged_) package_.setPart(workbookRels_, sheetxml::serialize(rels_));
    if (workbookChanged_) package_.setPart(workbook_, sheetxml::serialize(workbookXml_));
    typesChanged_ = relsChanged_ = workbookChanged_ = false;
}

}  // namespace vexo::office::ooxml
