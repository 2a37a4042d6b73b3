// The streaming tokenizer against expat: the same events for every document,
// however the input is cut into chunks, and a refusal wherever expat refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "app/xlsx/reader.h"
#include "app/xlsx/xml.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::xlsx {
namespace {

const QString CORRUPT = QStringLiteral("파일이 손상되어 읽을 수 없습니다.");

// Writes every event as a line; adjacent pieces of text are joined, as their
// split is the parser's own business.
class EventLog : public XmlHandler {
public:
    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        flush_text();
        log_ += "start " + describe(name) + " " + std::to_string(depth);
        attributes.for_each([&](const XmlName& attribute, std::string_view value) {
            log_ += " " + describe(attribute) + "=[" + std::string(value) + "]";
        });
        log_ += "\n";
    }
    void end(const XmlName& name, int depth) override {
        flush_text();
        log_ += "end " + describe(name) + " " + std::to_string(depth) + "\n";
    }
    void text(std::string_view chars) override { text_ += chars; }

    std::string log() {
        flush_text();
        return log_;
    }

private:
    static std::string describe(const XmlName& name) {
        return std::to_string(static_cast<int>(name.ns)) + ":" + std::string(name.local);
    }
    void flush_text() {
        if (!text_.empty()) {
            log_ += "text [" + text_ + "]\n";
            text_.clear();
        }
    }

    std::string log_;
    std::string text_;
};

// How the input reaches the parser: chunks of one size, or of random sizes.
struct Chunking {
    const char* name;
    std::size_t size;  // 0: random sizes from 1 to 64
};

constexpr Chunking CHUNKINGS[] = {{"whole", 1 << 20}, {"one byte", 1}, {"random", 0}};

ReadBytes reader_of(const std::string& xml, const Chunking& chunking, std::mt19937& random) {
    auto offset = std::make_shared<std::size_t>(0);
    return [&xml, chunking, &random, offset](char* buffer, std::size_t capacity) {
        std::size_t size = chunking.size;
        if (size == 0) {
            size = std::uniform_int_distribution<std::size_t>(1, 64)(random);
        }
        size = std::min({size, capacity, xml.size() - *offset});
        std::memcpy(buffer, xml.data() + *offset, size);
        *offset += size;
        return size;
    };
}

std::string events(const std::string& xml, XmlParser parser, const Chunking& chunking) {
    std::mt19937 random(7);
    EventLog log;
    parse_xml("sheet.xml", reader_of(xml, chunking, random), log, parser);
    return log.log();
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
    };
}

TEST(StreamingXml, GivesExpatsEventsHoweverTheInputIsCut) {
    for (const auto& [name, xml] : documents()) {
        const std::string expected = events(xml, XmlParser::Expat, CHUNKINGS[0]);
        for (const auto& chunking : CHUNKINGS) {
            EXPECT_EQ(events(xml, XmlParser::Streaming, chunking), expected)
                << name << ", " << chunking.name;
        }
    }
}

// Returns the clerk's message of the ReadError the parse throws, or "" for none.
QString refusal(const std::string& xml, XmlParser parser, const Chunking& chunking) {
    try {
        events(xml, parser, chunking);
    } catch (const ReadError& error) {
        return error.message();
    }
    return {};
}

TEST(StreamingXml, RefusesWhatExpatRefuses) {
    const std::string open = "<worksheet xmlns=\"" + test::main_namespace() + "\"><sheetData>";
    const std::string close = "</sheetData></worksheet>";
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
    };
    for (const auto& c : cases) {
        ASSERT_EQ(refusal(c.xml, XmlParser::Expat, CHUNKINGS[0]), CORRUPT)
            << c.name << ": expat must refuse it too";
        for (const auto& chunking : CHUNKINGS) {
            EXPECT_EQ(refusal(c.xml, XmlParser::Streaming, chunking), CORRUPT)
                << c.name << ", " << chunking.name;
        }
    }
}

TEST(StreamingXml, OtherEncodingsGoToExpat) {
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>";
    for (const auto& chunking : CHUNKINGS) {
        EXPECT_EQ(events(latin1, XmlParser::Streaming, chunking),
                  "start 0:a 1\ntext [caf\xC3\xA9]\nend 0:a 1\n")
            << chunking.name;
    }
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>caf\xC3\xA9</a>";
    EXPECT_EQ(events(utf8, XmlParser::Streaming, CHUNKINGS[1]),
              events(utf8, XmlParser::Expat, CHUNKINGS[0]));
}

}  // namespace
}  // namespace hobong::xlsx
