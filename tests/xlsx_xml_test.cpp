// The XML interface over expat: the same events however the input is cut
// into chunks, the refusals a workbook's parts are held to, and the bounds on
// what the parser holds, at their limit and one byte beyond.
#include <gtest/gtest.h>

#include <string>

#include "app/xlsx/limits.h"
#include "app/xlsx/reader.h"
#include "app/xlsx/xml.h"
#include "tests/support/xlsx_builder.h"
#include "tests/support/xml_events.h"

namespace hobong::xlsx {
namespace {

const std::string CORRUPT = "파일이 손상되어 읽을 수 없습니다.";

using test::Chunking;

constexpr Chunking CHUNKINGS[] = {{"whole", 1 << 20}, {"one byte", 1}, {"random", 0}};

std::string events(const std::string& xml, const Chunking& chunking) {
    return test::xml_events(xml, chunking);
}

// ` a0="0" a1="1" ...` up to count.
std::string numbered_attributes(int count) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    return xml;
}

// The sheets the reader's tests use, and the XML features a sheet may hold.
std::vector<std::pair<std::string, std::string>> documents() {
    const std::string main = test::main_namespace();
    const std::string ns = " xmlns=\"" + main + "\"";
    return {
        {"plain cells", test::worksheet_xml(test::row_xml(
                            1, test::number_cell("A1", "1") + test::text_cell("B1", "한글")))},
        {"strict namespace",
         test::worksheet_xml(test::row_xml(2, test::number_cell("C2", "7")), true)},
        {"x prefix",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<x:worksheet xmlns:x=\"" +
             main +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\" "
             "r:id=\"rId1\"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
        {"rows and cells without r",
         test::worksheet_xml("<row><c><v>1</v></c><c t=\"inlineStr\"><is><r><t>a</t></r><r>"
                             "<rPh><t>b</t></rPh><t xml:space=\"preserve\"> c </t></r></is></c>"
                             "</row>")},
        {"references", test::worksheet_xml("<row r='1'><c r=\"A1\" t=\"str\"><v>&lt;&gt;&amp;"
                                           "&apos;&quot;&#65;&#x10FFFF;&#xAC00;&#0000066;</v>"
                                           "</c></row>")},
        {"references in attributes",
         "<worksheet" + ns + " a=\"&lt;&#x41;&amp;&#10;\" b='\"x\"'><sheetData/></worksheet>"},
        {"line ends and white space",
         "<?xml version='1.0'?>\r\n<worksheet" + ns +
             "\r\n\t a = \"1\r\n2\t3\n4\r5\"\n><sheetData>\r\n<row r=\"1\"><c t=\"str\"><v>a\r\nb"
             "\rc\n</v></c></row></sheetData></worksheet>\r\n"},
        {"comments, instructions and CDATA",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- before --><?pi before?><worksheet" + ns +
             "><sheetData><!-- a comment with <tags> & --><?mso-application progid=\"x\"?>"
             "<row r=\"1\"><c t=\"str\"><v><![CDATA[<b>&amp;]]]></v></c><!---->"
             "<c t=\"str\"><v>x<![CDATA[]]>y<![CDATA[\r\n]]></v></c></row></sheetData>"
             "</worksheet><!-- after --><?pi after?>\n"},
        {"namespaces scoped to their element",
         "<worksheet" + ns + "><sheetData><row xmlns=\"urn:other\"><c/></row><row><c xmlns:p=\"" +
             main +
             "\"><p:v>1</p:v></c><p:c xmlns:p=\"urn:p\"/></row><a xmlns=\"\"><b/></a>"
             "</sheetData></worksheet>"},
        {"extension elements",
         "<worksheet" + ns +
             " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
             "mc:Ignorable=\"x14ac\" xmlns:x14ac=\"urn:x14ac\"><sheetData><row r=\"1\" "
             "x14ac:dyDescent=\"0.25\" xml:lang=\"ko\"/></sheetData><extLst><ext uri=\"{1}\"/>"
             "</extLst></worksheet>"},
        {"full XML declaration",
         "<?xml version = '1.1'\tencoding=\"utf-8\"  standalone='no' ?>"
         "<a/>"},
        {"names beyond ASCII", "<시트 xmlns:é=\"urn:e\"><é:값 표=\"1\" a\u00B7b=\"2\"/></시트>"},
        {"character reference with many leading zeros",
         "<a>&#" + std::string(60, '0') + "65;&#x" + std::string(60, '0') + "42;</a>"},
        {"prefix redeclared in an inner element",
         "<a xmlns:p=\"urn:1\"><b xmlns:p=\"urn:2\" p:x=\"\"/><p:c p:x=\"\"/></a>"},
        {"many attributes", "<a" + numbered_attributes(100) + "/>"},
    };
}

TEST(XmlInterface, GivesTheSameEventsHoweverTheInputIsCut) {
    for (const auto& [name, xml] : documents()) {
        const std::string whole = events(xml, CHUNKINGS[0]);
        EXPECT_NE(whole, "") << name;
        for (const auto& chunking : CHUNKINGS) {
            EXPECT_EQ(events(xml, chunking), whole) << name << ", " << chunking.name;
        }
    }
}

// Returns the clerk's message of the ReadError the parse throws, or "" for none.
std::string refusal(const std::string& xml, const Chunking& chunking) {
    try {
        events(xml, chunking);
    } catch (const ReadError& error) {
        return error.what();
    }
    return {};
}

// What a part is refused for beyond expat's own checks of well-formedness, and
// a sample of those.
TEST(XmlInterface, RefusesDoctypesEntitiesAndMalformedParts) {
    const std::string open = "<worksheet xmlns=\"" + test::main_namespace() + "\"><sheetData>";
    const std::string close = "</sheetData></worksheet>";
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"DOCTYPE", "<!DOCTYPE a><a/>"},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"},
        {"external DTD", "<!DOCTYPE a SYSTEM \"http://example.com/a.dtd\"><a/>"},
        {"unknown entity", open + "<c><v>&nbsp;</v></c>" + close},
        {"mismatched end tag", open + "<row></c>" + close},
        {"unclosed root", open},
        {"unbound prefix", open + "<x:row/>" + close},
        {"invalid UTF-8 in text", open + "<c><v>\xC3\x28</v></c>" + close},
    };
    for (const auto& c : cases) {
        for (const auto& chunking : CHUNKINGS) {
            EXPECT_EQ(refusal(c.xml, chunking), CORRUPT) << c.name << ", " << chunking.name;
        }
    }
}

TEST(XmlInterface, ReadsOtherEncodings) {
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>";
    const std::string utf16 = std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18);
    for (const auto& chunking : CHUNKINGS) {
        EXPECT_EQ(events(latin1, chunking), "start 0:a 1\ntext [caf\xC3\xA9]\nend 0:a 1\n")
            << chunking.name;
        EXPECT_EQ(events(utf16, chunking), "start 0:a 1\ntext [\xC3\xA9]\nend 0:a 1\n")
            << chunking.name;
    }
}

// Reads of 1 MiB and of 1 to 64 bytes: a bound that is only checked between
// reads shows with the first.
constexpr Chunking BOUND_CHUNKINGS[] = {CHUNKINGS[0], CHUNKINGS[2]};

// <a><!--...--></a> whose comment, from "<" to ">", is `bytes` long.
std::string comment_of(std::size_t bytes) {
    return "<a><!--" + std::string(bytes - 7, 'x') + "--></a>";
}

TEST(XmlBounds, TokenFarBelowTheBoundPassesAndOneByteLongerThanItIsRefused) {
    for (const auto& chunking : BOUND_CHUNKINGS) {
        EXPECT_EQ(refusal(comment_of(MAX_XML_TOKEN_BYTES + 1), chunking), CORRUPT) << chunking.name;
        // Newer expat releases defer parsing a long token until twice its
        // length is at hand, so expat may refuse one near the bound; far
        // below it one always passes.
        EXPECT_EQ(refusal(comment_of(MAX_XML_TOKEN_BYTES / 4), chunking), "") << chunking.name;
    }
}

// MAX_XML_DEPTH nested elements whose names make `bytes` in all.
std::string nested_names_of(std::size_t bytes) {
    const std::size_t each = bytes / MAX_XML_DEPTH;
    std::string open;
    std::string close;
    for (int depth = 0; depth < MAX_XML_DEPTH; ++depth) {
        const std::string name(each + (depth == 0 ? bytes % MAX_XML_DEPTH : 0), 'n');
        open += "<" + name + ">";
        close.insert(0, "</" + name + ">");
    }
    return open + close;
}

// Two nested elements each declaring a prefix of one letter; the bindings
// make `bytes` in all.
std::string nested_namespaces_of(std::size_t bytes) {
    const std::size_t uri = bytes / 2 - 1;
    return "<a xmlns:p=\"" + std::string(uri + bytes % 2, 'u') + "\"><b xmlns:q=\"" +
           std::string(uri, 'v') + "\"/></a>";
}

TEST(XmlBounds, OpenNamesAndNamespacesAtTheBoundPassAndOneByteMoreIsRefused) {
    const struct {
        const char* name;
        std::string (*document)(std::size_t bytes);
        std::size_t beside_bound;  // what the document holds besides: the element names
    } cases[] = {
        {"element names", nested_names_of, 0},
        {"namespaces", nested_namespaces_of, 2},
    };
    for (const auto& c : cases) {
        const auto at_bound = c.document(MAX_XML_OPEN_BYTES - c.beside_bound);
        const auto beyond = c.document(MAX_XML_OPEN_BYTES - c.beside_bound + 1);
        EXPECT_EQ(refusal(at_bound, CHUNKINGS[0]), "") << c.name;
        EXPECT_EQ(refusal(beyond, CHUNKINGS[0]), CORRUPT) << c.name;
    }
}

// The amplification guard counts what references produce: the character and
// the predefined entity references of a real part, well past the size where
// the guard starts, are read.
TEST(XmlBounds, ReferencesBeyondTheAmplificationThresholdAreRead) {
    std::string text;
    while (text.size() <= 2 * XML_AMPLIFICATION_THRESHOLD_BYTES) {
        text += "&amp;&#xAC00;&lt;";
    }
    EXPECT_EQ(refusal("<a>" + text + "</a>", CHUNKINGS[0]), "");
}

}  // namespace
}  // namespace hobong::xlsx
