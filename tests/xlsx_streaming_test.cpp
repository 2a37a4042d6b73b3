// The streaming tokenizer against expat: the same events for every document,
// however the input is cut into chunks, and a refusal wherever expat refuses.
#include <expat.h>
#include <gtest/gtest.h>

#include <string>

#include "app/xlsx/reader.h"
#include "app/xlsx/xml.h"
#include "app/xlsx/xml_names.h"
#include "tests/support/xlsx_builder.h"
#include "tests/support/xml_events.h"

namespace hobong::xlsx {
namespace {

// Sends the same XML through both parsers and compares the outcome, with expat as the reference.
// Accepted documents are compared as a text of their events, refused ones by the message of the
// ReadError, where an empty message means accepted. The comparisons are repeated with the input
// cut differently, since a token split between chunks must end up the same as a whole one. Further
// tests hold the name character functions against expat itself and pin the limits on token length
// and on open names and namespaces. One message serves for the refusals, so it does not tell which
// rule applied.
const std::string CORRUPT = "파일이 손상되어 읽을 수 없습니다.";

using test::Chunking;

// The number is the read size in bytes, with 0 standing for random sizes. The order matters: index
// 0 feeds the reference runs, index 1 the UTF-8 comparison, and BOUND_CHUNKINGS takes 0 and 2.
constexpr Chunking CHUNKINGS[] = {{"whole", 1 << 20}, {"one byte", 1}, {"random", 0}};

// Gives one line per event, such as "start 0:a 1", so a failed comparison prints readable text. A
// ReadError passes through to the caller, which refusal() relies on.
std::string events(const std::string& xml, XmlParser parser, const Chunking& chunking) {
    return test::xml_events(xml, parser, chunking);
}

// ` a0="0" a1="1" ...` up to count.
std::string numbered_attributes(int count) {
    std::string xml;
    // The names differ, so the list has no duplicate of its own: with count 20 they run from a0 to
    // a19, and the a3 appended by a refusal case is the one repeat.
    for (int i = 0; i < count; ++i) {
        xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    return xml;
}

// The sheets the reader's tests use, and the XML features a sheet may hold.
std::vector<std::pair<std::string, std::string>> documents() {
    const std::string main = test::main_namespace();
    const std::string ns = " xmlns=\"" + main + "\"";
    // Entries must be well-formed and aim at places where a tokenizer has to keep state. The first
    // CDATA section ends in "]]]>", so its text ends with a bracket. The prefix p must mean urn:1
    // again once the inner element is closed. The references with 60 leading zeros still give A
    // (65) and B (hex 42), so the number of digits cannot serve as a limit on the value.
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

TEST(StreamingXml, GivesExpatsEventsHoweverTheInputIsCut) {
    for (const auto& [name, xml] : documents()) {
        // Taken once per document with the input in one piece. A document that expat refuses
        // throws here and fails the test.
        const std::string expected = events(xml, XmlParser::Expat, CHUNKINGS[0]);
        for (const auto& chunking : CHUNKINGS) {
            EXPECT_EQ(events(xml, XmlParser::Streaming, chunking), expected)
                << name << ", " << chunking.name;
        }
    }
}

// Returns the clerk's message of the ReadError the parse throws, or "" for none.
std::string refusal(const std::string& xml, XmlParser parser, const Chunking& chunking) {
    try {
        // The events are dropped; what counts is whether the call throws. Exceptions other than
        // ReadError escape and fail the test.
        events(xml, parser, chunking);
    } catch (const ReadError& error) {
        return error.what();
    }
    return {};
}

TEST(StreamingXml, RefusesWhatExpatRefuses) {
    const std::string open = "<worksheet xmlns=\"" + test::main_namespace() + "\"><sheetData>";
    const std::string close = "</sheetData></worksheet>";
    // Cases between open and close put the fault inside an otherwise complete sheet. Among the
    // byte sequences, C3 28 lacks a continuation byte, C0 AF is a two-byte form of "/", ED A0 80
    // encodes the surrogate D800 and EA B0 stops before its third byte. A DOCTYPE is well-formed
    // XML, so refusing it is a rule of the reader on both paths, not of the XML grammar.
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"mismatched end tag", open + "<row></c>" + close},
        {"end tag of nothing", "<a></a></a>"},
        {"unclosed root", open},
        {"no root", "<?xml version=\"1.0\"?>"},
        {"text after the root", "<a/>b"},
        {"second root", "<a/><b/>"},
        {"'<' in an attribute", open + "<row r=\"<1\"/>" + close},
        {"unquoted attribute", open + "<row r=1/>" + close},
        {"attribute without space", open + "<row r=\"1\"s=\"2\"/>" + close},
        {"duplicate attribute", open + "<row r=\"1\" r=\"2\"/>" + close},
        {"unknown entity", open + "<c><v>&nbsp;</v></c>" + close},
        {"unknown entity in an attribute", open + "<c r=\"&x;\"/>" + close},
        {"reference without end", open + "<c><v>&amp</v></c>" + close},
        {"reference to no character", open + "<c><v>&#0;</v></c>" + close},
        {"reference to a surrogate", open + "<c><v>&#xD800;</v></c>" + close},
        {"invalid UTF-8 in text", open + "<c><v>\xC3\x28</v></c>" + close},
        {"overlong UTF-8", open + "<c><v>\xC0\xAF</v></c>" + close},
        {"UTF-8 surrogate", open + "<c><v>\xED\xA0\x80</v></c>" + close},
        {"UTF-8 cut at the end of text", open + "<c><v>\xEA\xB0</v></c>" + close},
        {"invalid UTF-8 in an attribute", open + "<c r=\"\xFF\"/>" + close},
        {"control character", open + "<c><v>\x01</v></c>" + close},
        {"\"]]>\" in text", open + "<c><v>]]></v></c>" + close},
        {"\"--\" in a comment", open + "<!-- a -- b -->" + close},
        {"unclosed comment", open + "<!-- a" + close},
        {"unclosed CDATA", open + "<c><v><![CDATA[a</v></c>" + close},
        {"CDATA outside the root", "<![CDATA[a]]><a/>"},
        {"declaration not at the start", " <?xml version=\"1.0\"?><a/>"},
        {"DOCTYPE", "<!DOCTYPE a><a/>"},
        {"unbound prefix", open + "<x:row/>" + close},
        {"unbound attribute prefix", open + "<row x:r=\"1\"/>" + close},
        {"undeclared prefix binding", "<a xmlns:p=\"\"/>"},
        {"empty prefix", "<a xmlns:p=\"urn:p\"><:b/></a>"},
        {"name starting with a digit", "<1a/>"},
        {"bad markup", "<a><!x></a>"},
        {"XML declaration without a version", "<?xml v?><a/>"},
        {"XML declaration out of order", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>"},
        {"standalone neither yes nor no", "<?xml version=\"1.0\" standalone=\"maybe\"?><a/>"},
        {"XML declaration without space", "<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>"},
        {"reserved target in capitals", "<?XML version=\"1.0\"?><a/>"},
        {"colon in a target", "<?a:b?><a/>"},
        {"colon in an entity name", "<a>&a:b;</a>"},
        {"local name starting with a digit", "<a xmlns:p=\"urn:p\"><p:1b/></a>"},
        {"two colons", "<a xmlns:p=\"urn:p\"><p:b:c/></a>"},
        {"name character that is none", "<a\u00D7/>"},
        {"name character beyond the BMP", "<a\U0001D400/>"},
        {"prefix declared twice", "<a xmlns:p=\"urn:1\" xmlns:p=\"urn:2\"/>"},
        {"default namespace declared twice", "<a xmlns=\"urn:1\" xmlns=\"urn:2\"/>"},
        {"same namespace through two prefixes",
         "<a xmlns:p=\"urn:1\" xmlns:q=\"urn:1\" p:x=\"\" q:x=\"\"/>"},
        {"duplicate among many attributes", "<a" + numbered_attributes(20) + " a3=\"\"/>"},
        {"XML namespace as the default", "<a xmlns=\"http://www.w3.org/XML/1998/namespace\"/>"},
        {"xmlns namespace bound", "<a xmlns:p=\"http://www.w3.org/2000/xmlns/\"/>"},
        {"xmlns prefix declared", "<a xmlns:xmlns=\"urn:x\"/>"},
        {"blank in a namespace name", "<a xmlns:p=\"urn:a\tb\"/>"},
    };
    for (const auto& c : cases) {
        // ASSERT ends the whole test here, as a case that the reference accepts says nothing about
        // the streaming parser.
        ASSERT_EQ(refusal(c.xml, XmlParser::Expat, CHUNKINGS[0]), CORRUPT)
            << c.name << ": expat must refuse it too";
        for (const auto& chunking : CHUNKINGS) {
            EXPECT_EQ(refusal(c.xml, XmlParser::Streaming, chunking), CORRUPT)
                << c.name << ", " << chunking.name;
        }
    }
}

TEST(StreamingXml, OtherEncodingsGoToExpat) {
    // E9 is a whole letter in Latin-1, but in UTF-8 it opens a three-byte sequence that "<" cannot
    // continue, so taking these bytes for UTF-8 would end in a refusal.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>";
    for (const auto& chunking : CHUNKINGS) {
        // With one-byte reads, 30 chunks have gone by before the first letter of the encoding's
        // name, and the events must still be complete.
        EXPECT_EQ(events(latin1, XmlParser::Streaming, chunking),
                  "start 0:a 1\ntext [caf\xC3\xA9]\nend 0:a 1\n")
            << chunking.name;
    }
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>caf\xC3\xA9</a>";
    // The declaration spells the encoding in small letters. The check compares events and does not
    // show which parser made them.
    EXPECT_EQ(events(utf8, XmlParser::Streaming, CHUNKINGS[1]),
              events(utf8, XmlParser::Expat, CHUNKINGS[0]));
}

// Whether expat, with namespaces, takes xml as a well-formed document.
bool expat_accepts(const std::string& xml) {
    // Calls expat directly, without the reader's own rules. With namespaces on, a colon in a name
    // separates a prefix, which must be bound.
    const XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    const bool accepted =
        XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return accepted;
}

// Encoded by hand: Qt's decoders take a leading U+FEFF for a byte order mark.
std::string utf8_of(char32_t code) {
    if (code < 0x80) {
        return std::string(1, static_cast<char>(code));
    }
    std::string bytes;
    int continuation = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    const unsigned char lead[] = {0, 0xC0, 0xE0, 0xF0};
    // The lead byte takes the top bits, and the loop adds six bits at a time. U+AC00 has two
    // continuation bytes: E0 | A gives EA, then come B0 and 80.
    bytes += static_cast<char>(lead[continuation] | (code >> (6 * continuation)));
    while (continuation-- > 0) {
        bytes += static_cast<char>(0x80 | ((code >> (6 * continuation)) & 0x3F));
    }
    return bytes;
}

// Every code point of the BMP, and a sample of those beyond it.
TEST(XmlNames, AreExpatsForEveryCharacter) {
    // The step of 251 beyond the BMP is odd, so the low byte of the samples keeps changing. That
    // makes about 4,200 samples.
    for (char32_t code = 1; code <= 0x10FFFF; code += code < 0x10000 ? 1 : 0xFB) {
        // Surrogates have no valid UTF-8 form, so there is no document to ask expat about.
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const std::string c = utf8_of(code);
        EXPECT_EQ(is_name_start_char(code), expat_accepts("<" + c + "/>"))
            << std::hex << static_cast<std::uint32_t>(code);
        // The b after the character matters: "<a />" is well-formed, so without it a space would
        // pass for a name character, while "<a b/>" is refused. A colon fails as well, since the
        // prefix a is unbound.
        EXPECT_EQ(is_name_char(code), expat_accepts("<a" + c + "b/>"))
            << std::hex << static_cast<std::uint32_t>(code);
    }
}

// The bounds on what a parser holds, at their limit and one byte beyond, for
// both parsers. Reads of 1 MiB and of 1 to 64 bytes: a bound that is only
// checked between reads shows with the first.
constexpr Chunking BOUND_CHUNKINGS[] = {CHUNKINGS[0], CHUNKINGS[2]};

// <a><!--...--></a> whose comment, from "<" to ">", is `bytes` long.
std::string comment_of(std::size_t bytes) {
    // "<!--" and "-->" take 7 bytes, so bytes must be at least 7 or the unsigned subtraction
    // wraps.
    return "<a><!--" + std::string(bytes - 7, 'x') + "--></a>";
}

TEST(XmlBounds, TokenAtTheBoundPassesAndOneByteLongerIsRefused) {
    for (const auto& chunking : BOUND_CHUNKINGS) {
        EXPECT_EQ(refusal(comment_of(MAX_XML_TOKEN_BYTES), XmlParser::Streaming, chunking), "")
            << chunking.name;
        for (const XmlParser parser : {XmlParser::Streaming, XmlParser::Expat}) {
            EXPECT_EQ(refusal(comment_of(MAX_XML_TOKEN_BYTES + 1), parser, chunking), CORRUPT)
                << chunking.name;
        }
        // Newer expat releases defer parsing a long token until twice its
        // length is at hand, so expat may refuse one near the bound; far
        // below it one always passes.
        EXPECT_EQ(refusal(comment_of(MAX_XML_TOKEN_BYTES / 4), XmlParser::Expat, chunking), "")
            << chunking.name;
    }
}

// MAX_XML_DEPTH nested elements whose names make `bytes` in all.
std::string nested_names_of(std::size_t bytes) {
    // The outermost name takes the remainder, so the sum is exact: with a depth of 4, 10 bytes
    // would give names of 4, 2, 2 and 2. bytes must be at least MAX_XML_DEPTH, or names come out
    // empty.
    const std::size_t each = bytes / MAX_XML_DEPTH;
    std::string open;
    std::string close;
    for (int depth = 0; depth < MAX_XML_DEPTH; ++depth) {
        const std::string name(each + (depth == 0 ? bytes % MAX_XML_DEPTH : 0), 'n');
        open += "<" + name + ">";
        // Inserted at the front, so the innermost element is closed first.
        close.insert(0, "</" + name + ">");
    }
    return open + close;
}

// Two nested elements each declaring a prefix of one letter; the bindings
// make `bytes` in all.
std::string nested_namespaces_of(std::size_t bytes) {
    // A binding counts its prefix letter and its URI. For 10 bytes both URIs have 4 letters, 1 + 4
    // + 1 + 4; for 11 the first gets 5. Below 4 bytes a URI would be empty, which is refused for
    // another reason.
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
        for (const XmlParser parser : {XmlParser::Streaming, XmlParser::Expat}) {
            // The names a and b count towards the same bound, so the bindings get two bytes less
            // and the total lands exactly on it.
            const auto at_bound = c.document(MAX_XML_OPEN_BYTES - c.beside_bound);
            const auto beyond = c.document(MAX_XML_OPEN_BYTES - c.beside_bound + 1);
            EXPECT_EQ(refusal(at_bound, parser, CHUNKINGS[0]), "") << c.name;
            EXPECT_EQ(refusal(beyond, parser, CHUNKINGS[0]), CORRUPT) << c.name;
        }
    }
}

}  // namespace
}  // namespace hobong::xlsx
