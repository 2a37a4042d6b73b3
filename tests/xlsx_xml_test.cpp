// The XML interface over expat: the same events however the input is cut
// into chunks, the refusals a workbook's parts are held to, and the bounds on
// what the parser holds, at their limit and one byte beyond.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/xlsx/limits.h"
#include "app/xlsx/reader.h"
#include "app/xlsx/xml.h"
#include "tests/support/named_row.h"
#include "tests/support/xlsx_builder.h"
#include "tests/support/xml_events.h"

namespace hobong::xlsx {
namespace {

const std::string CORRUPT = "파일이 손상되어 읽을 수 없습니다.";

using test::Chunking;

constexpr Chunking CHUNKINGS[] = {{"whole", 1 << 20}, {"one_byte", 1}, {"random", 0}};

std::string events(const std::string& xml, const Chunking& chunking) {
    return test::xml_events(xml, chunking);
}

// A row of a table read under each chunking.
template <typename Row>
using ChunkedTest = testing::TestWithParam<std::tuple<Row, Chunking>>;

// Names a test after its row and the chunking it is read under.
constexpr auto row_and_chunking_name = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
};

// ` a0="0" a1="1" ...` up to count.
std::string numbered_attributes(int count) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    return xml;
}

struct DocumentCase : test::NamedRow {
    std::string xml;
};

// The sheets the reader's tests use, and the XML features a sheet may hold.
std::vector<DocumentCase> documents() {
    const std::string main = test::main_namespace();
    const std::string ns = " xmlns=\"" + main + "\"";
    return {
        {"plain_cells", test::worksheet_xml(test::row_xml(
                            1, test::number_cell("A1", "1") + test::text_cell("B1", "한글")))},
        {"strict_namespace",
         test::worksheet_xml(test::row_xml(2, test::number_cell("C2", "7")), true)},
        {"x_prefix",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<x:worksheet xmlns:x=\"" +
             main +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\" "
             "r:id=\"rId1\"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
        {"rows_and_cells_without_r",
         test::worksheet_xml("<row><c><v>1</v></c><c t=\"inlineStr\"><is><r><t>a</t></r><r>"
                             "<rPh><t>b</t></rPh><t xml:space=\"preserve\"> c </t></r></is></c>"
                             "</row>")},
        {"references", test::worksheet_xml("<row r='1'><c r=\"A1\" t=\"str\"><v>&lt;&gt;&amp;"
                                           "&apos;&quot;&#65;&#x10FFFF;&#xAC00;&#0000066;</v>"
                                           "</c></row>")},
        {"references_in_attributes",
         "<worksheet" + ns + " a=\"&lt;&#x41;&amp;&#10;\" b='\"x\"'><sheetData/></worksheet>"},
        {"line_ends_and_white_space",
         "<?xml version='1.0'?>\r\n<worksheet" + ns +
             "\r\n\t a = \"1\r\n2\t3\n4\r5\"\n><sheetData>\r\n<row r=\"1\"><c t=\"str\"><v>a\r\nb"
             "\rc\n</v></c></row></sheetData></worksheet>\r\n"},
        {"comments_instructions_and_cdata",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- before --><?pi before?><worksheet" + ns +
             "><sheetData><!-- a comment with <tags> & --><?mso-application progid=\"x\"?>"
             "<row r=\"1\"><c t=\"str\"><v><![CDATA[<b>&amp;]]]></v></c><!---->"
             "<c t=\"str\"><v>x<![CDATA[]]>y<![CDATA[\r\n]]></v></c></row></sheetData>"
             "</worksheet><!-- after --><?pi after?>\n"},
        {"namespaces_scoped_to_their_element",
         "<worksheet" + ns + "><sheetData><row xmlns=\"urn:other\"><c/></row><row><c xmlns:p=\"" +
             main +
             "\"><p:v>1</p:v></c><p:c xmlns:p=\"urn:p\"/></row><a xmlns=\"\"><b/></a>"
             "</sheetData></worksheet>"},
        {"extension_elements",
         "<worksheet" + ns +
             " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
             "mc:Ignorable=\"x14ac\" xmlns:x14ac=\"urn:x14ac\"><sheetData><row r=\"1\" "
             "x14ac:dyDescent=\"0.25\" xml:lang=\"ko\"/></sheetData><extLst><ext uri=\"{1}\"/>"
             "</extLst></worksheet>"},
        {"full_xml_declaration",
         "<?xml version = '1.1'\tencoding=\"utf-8\"  standalone='no' ?>"
         "<a/>"},
        {"names_beyond_ascii", "<시트 xmlns:é=\"urn:e\"><é:값 표=\"1\" a\u00B7b=\"2\"/></시트>"},
        {"character_reference_with_many_leading_zeros",
         "<a>&#" + std::string(60, '0') + "65;&#x" + std::string(60, '0') + "42;</a>"},
        {"prefix_redeclared_in_an_inner_element",
         "<a xmlns:p=\"urn:1\"><b xmlns:p=\"urn:2\" p:x=\"\"/><p:c p:x=\"\"/></a>"},
        {"many_attributes", "<a" + numbered_attributes(100) + "/>"},
    };
}

class XmlDocument : public ChunkedTest<DocumentCase> {};

TEST_P(XmlDocument, GivesTheSameEventsHoweverTheInputIsCut) {
    const auto& [document, chunking] = GetParam();
    const std::string whole = events(document.xml, CHUNKINGS[0]);
    EXPECT_NE(whole, "") << document.name;
    EXPECT_EQ(events(document.xml, chunking), whole) << document.name << ", " << chunking.name;
}

INSTANTIATE_TEST_SUITE_P(Documents, XmlDocument,
                         testing::Combine(testing::ValuesIn(documents()),
                                          testing::ValuesIn(CHUNKINGS)),
                         row_and_chunking_name);

// Returns the clerk's message of the ReadError the parse throws, or "" for none.
std::string refusal(const std::string& xml, const Chunking& chunking) {
    try {
        events(xml, chunking);
    } catch (const ReadError& error) {
        return error.what();
    }
    return {};
}

struct RefusalCase : test::NamedRow {
    std::string xml;
};

// What a part is refused for beyond expat's own checks of well-formedness, and
// a sample of those.
std::vector<RefusalCase> refusals() {
    const std::string open = "<worksheet xmlns=\"" + test::main_namespace() + "\"><sheetData>";
    const std::string close = "</sheetData></worksheet>";
    return {
        {"doctype", "<!DOCTYPE a><a/>"},
        {"internal_entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
        {"external_entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"},
        {"external_dtd", "<!DOCTYPE a SYSTEM \"http://example.com/a.dtd\"><a/>"},
        {"unknown_entity", open + "<c><v>&nbsp;</v></c>" + close},
        {"mismatched_end_tag", open + "<row></c>" + close},
        {"unclosed_root", open},
        {"unbound_prefix", open + "<x:row/>" + close},
        {"invalid_utf8_in_text", open + "<c><v>\xC3\x28</v></c>" + close},
    };
}

class XmlRefusal : public ChunkedTest<RefusalCase> {};

TEST_P(XmlRefusal, RefusesDoctypesEntitiesAndMalformedParts) {
    const auto& [c, chunking] = GetParam();
    EXPECT_EQ(refusal(c.xml, chunking), CORRUPT) << c.name << ", " << chunking.name;
}

INSTANTIATE_TEST_SUITE_P(Parts, XmlRefusal,
                         testing::Combine(testing::ValuesIn(refusals()),
                                          testing::ValuesIn(CHUNKINGS)),
                         row_and_chunking_name);

struct EncodingCase : test::NamedRow {
    std::string xml;
    const char* expected;
};

class XmlEncoding : public ChunkedTest<EncodingCase> {};

TEST_P(XmlEncoding, ReadsOtherEncodings) {
    const auto& [c, chunking] = GetParam();
    EXPECT_EQ(events(c.xml, chunking), c.expected) << chunking.name;
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlEncoding,
    testing::Combine(
        testing::Values(
            EncodingCase{"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>",
                         "start 0:a 1\ntext [caf\xC3\xA9]\nend 0:a 1\n"},
            EncodingCase{"utf16", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18),
                         "start 0:a 1\ntext [\xC3\xA9]\nend 0:a 1\n"}),
        testing::ValuesIn(CHUNKINGS)),
    row_and_chunking_name);

// Reads of 1 MiB and of 1 to 64 bytes: a bound that is only checked between
// reads shows with the first.
constexpr Chunking BOUND_CHUNKINGS[] = {CHUNKINGS[0], CHUNKINGS[2]};

// <a><!--...--></a> whose comment, from "<" to ">", is `bytes` long.
std::string comment_of(std::size_t bytes) {
    return "<a><!--" + std::string(bytes - 7, 'x') + "--></a>";
}

struct TokenCase : test::NamedRow {
    std::size_t bytes;
    std::string refusal;
};

class XmlTokenBound : public ChunkedTest<TokenCase> {};

TEST_P(XmlTokenBound, TokenFarBelowTheBoundPassesAndOneByteLongerThanItIsRefused) {
    const auto& [c, chunking] = GetParam();
    EXPECT_EQ(refusal(comment_of(c.bytes), chunking), c.refusal) << chunking.name;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, XmlTokenBound,
    testing::Combine(testing::Values(TokenCase{"one_byte_beyond", MAX_XML_TOKEN_BYTES + 1, CORRUPT},
                                     // Newer expat releases defer parsing a long token until
                                     // twice its length is at hand, so expat may refuse one
                                     // near the bound; far below it one always passes.
                                     TokenCase{"far_below", MAX_XML_TOKEN_BYTES / 4, ""}),
                     testing::ValuesIn(BOUND_CHUNKINGS)),
    row_and_chunking_name);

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

struct OpenCase : test::NamedRow {
    std::string (*document)(std::size_t bytes);
    std::size_t beside_bound;  // what the document holds besides: the element names
};

class XmlOpenBound : public testing::TestWithParam<OpenCase> {};

TEST_P(XmlOpenBound, OpenNamesAndNamespacesAtTheBoundPassAndOneByteMoreIsRefused) {
    const OpenCase& c = GetParam();
    const auto at_bound = c.document(MAX_XML_OPEN_BYTES - c.beside_bound);
    const auto beyond = c.document(MAX_XML_OPEN_BYTES - c.beside_bound + 1);
    EXPECT_EQ(refusal(at_bound, CHUNKINGS[0]), "") << c.name;
    EXPECT_EQ(refusal(beyond, CHUNKINGS[0]), CORRUPT) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Opened, XmlOpenBound,
                         testing::Values(OpenCase{"element_names", nested_names_of, 0},
                                         OpenCase{"namespaces", nested_namespaces_of, 2}),
                         test::row_name);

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
