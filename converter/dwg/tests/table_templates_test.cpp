/*
 * Builds small table and table style templates by hand, with no drawing file read, and checks what
 * a call to Build leaves in the model objects and which notices it raises. The fixture owns the
 * document and the builder, and its subscription copies each notification into a list that the
 * tests compare. Templates registered under a handle stand in for what a first pass would have
 * gathered, so a table finds its style through the builder. Everything a template needs has to be
 * filled in before Build is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/templates/CadTableTemplates.h"

// The second reading pass of table styles and tables: named cell styles picked by name, component
// styles by id, the table's style by handle, and block-cell attributes reported and left out.
namespace tabletemplates {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::Templates;
using CellStyle = Objects::TableStyle::CellStyle;

class TableTemplates : public ::testing::Test {
protected:
    TableTemplates() : document(false) {
        document.Header = std::make_shared<CadHeader>(ACadVersion::AC1024);
        // The header keeps a plain pointer to the fixture's own document, so the two must stay
        // together for the fixture's lifetime.
        document.Header->Document = &document;
        builder = std::make_unique<DWG::DwgDocumentBuilder>(ACadVersion::AC1024, document, DwgReaderConfiguration{});
        // Subscribed before a test can build anything, so notices holds every later notification
        // in the order raised.
        builder->OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.emplace_back(args.NotificationType(), args.Message());
        });
    }

    // Sets the handle first, because the object is moved into its template on the next step and
    // can't be used through this parameter afterwards. Registering the template lets another one
    // refer to it by that handle, as the tables do with 0x40.
    template <typename TTemplate, typename TObject>
    std::shared_ptr<TTemplate> add(std::shared_ptr<TObject> object, std::uint64_t handle) {
        object->SetHandle(handle);
        auto cadTemplate = std::make_shared<TTemplate>(std::move(object));
        builder->AddTemplate(cadTemplate);
        return cadTemplate;
    }

    // A style whose named list holds these styles, each with its own id.
    std::shared_ptr<CadTableStyleTemplate> styleWithNamedCells(const std::vector<std::string>& names) {
        auto style = std::make_shared<Objects::TableStyle>("Parts");
        auto cadTemplate = add<CadTableStyleTemplate>(style, 0x40);
        std::int32_t id = 100;
        for (const std::string& name : names) {
            // The list holds pointers, so this reference stays good for the cell's template while
            // later names make the list grow.
            auto& cell = *cadTemplate->NamedCellStyles.emplace_back(std::make_unique<CellStyle>());
            cell.Name = name;
            cell.Id = id++;
            cadTemplate->CellStyleTemplates.push_back(std::make_unique<CadCellStyleTemplate>(cell));
        }
        return cadTemplate;
    }

    CadDocument document;
    std::unique_ptr<DWG::DwgDocumentBuilder> builder;
    std::vector<std::pair<NotificationType, std::string>> notices;
};

TEST_F(TableTemplates, NamedCellStylesAreFoundIgnoringLetterCase) {
    // Ids run from 100 in list order, so "Other" takes 100 and "_data" 101. The leading stranger
    // makes a choice by position give the wrong ids.
    const auto cadTemplate = styleWithNamedCells({"Other", "_data", "_Header", "_TITLE"});
    cadTemplate->Build(*builder);
    const auto style = cadTemplate->Object();
    EXPECT_EQ(style->DataCellStyle.Id, 101);
    EXPECT_EQ(style->HeaderCellStyle.Id, 102);
    EXPECT_EQ(style->TitleCellStyle.Id, 103);
    EXPECT_TRUE(style->CellStyles().empty());
}

TEST_F(TableTemplates, AStyleWithoutANamedMatchKeepsItsBuiltInStyles) {
    // "_DATAX" begins with "_DATA", so matching on a prefix would wrongly replace the built-in
    // data style.
    const auto cadTemplate = styleWithNamedCells({"_DATAX", ""});
    cadTemplate->Build(*builder);
    EXPECT_EQ(cadTemplate->Object()->DataCellStyle.ToString(), "3|_DATA");
    EXPECT_EQ(cadTemplate->Object()->TitleCellStyle.ToString(), "1|_TITLE");
}

TEST_F(TableTemplates, ComponentsTakeTheirRowStyleById) {
    const auto styleTemplate = styleWithNamedCells({"_TITLE", "_HEADER", "_DATA"});
    auto table = std::make_shared<Entities::TableEntity>();
    auto cadTemplate = add<CadTableEntityTemplate>(table, 0x30);
    cadTemplate->StyleHandle = 0x40;
    // The rows are sized before their addresses are taken below; resizing afterwards could leave
    // the components pointing at moved rows.
    table->Rows().resize(4);
    // Ids 1, 2 and 3 lead to the title, header and data styles, which carry 100, 101 and 102 here.
    // Id 4 matches nothing and must leave the row without a style.
    const std::int32_t ids[] = {1, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        auto& component = cadTemplate->CadTableComponentTemplates.emplace_back();
        component.Component = &table->Rows()[i];
        component.StyleId = ids[i];
    }
    // Only the table's template is built, so the row styles must resolve without the test building
    // the style first.
    cadTemplate->Build(*builder);
    EXPECT_EQ(table->Style(), styleTemplate->Object());
    EXPECT_EQ(table->Rows()[0].CellStyle->Id, 100);
    EXPECT_EQ(table->Rows()[1].CellStyle->Id, 101);
    EXPECT_EQ(table->Rows()[2].CellStyle->Id, 102);
    EXPECT_FALSE(table->Rows()[3].CellStyle);
}

TEST_F(TableTemplates, ATableWhoseStyleIsMissingKeepsItsStandardStyleWithAWarning) {
    auto table = std::make_shared<Entities::TableEntity>();
    auto cadTemplate = add<CadTableEntityTemplate>(table, 0x30);
    cadTemplate->StyleHandle = 0x77;
    cadTemplate->Build(*builder);
    ASSERT_TRUE(table->Style());
    EXPECT_EQ(table->Style()->Name(), "Standard");
    // Handles appear in decimal in the message: 0x77 is 119 and 0x30 is 48.
    const std::pair<NotificationType, std::string> expected{NotificationType::Warning,
                                                            "[TableStyle] 119 not found for table with handle 48"};
    EXPECT_NE(std::find(notices.begin(), notices.end(), expected), notices.end());
}

// Block-cell attributes have no model yet: the table and the rest of the drawing are kept and each
// attribute is reported, instead of the whole conversion ending.
TEST_F(TableTemplates, CellAttributesAreReportedAndLeftOut) {
    styleWithNamedCells({});
    auto table = std::make_shared<Entities::TableEntity>();
    auto cadTemplate = add<CadTableEntityTemplate>(table, 0x30);
    cadTemplate->StyleHandle = 0x40;
    auto& cell = cadTemplate->CadTableCellTemplates.emplace_back();
    cell.ContentTemplates.emplace_back().AttTemplates = {{0x51, "M8"}, {0x52, "steel"}};
    EXPECT_NO_THROW(cadTemplate->Build(*builder));
    std::vector<std::string> reported;
    for (const auto& [type, message] : notices) {
        // Other kinds of notice are skipped, so the exact comparison below covers just the
        // attributes, in their order: 0x51 is 81 and 0x52 is 82.
        if (type == NotificationType::NotImplemented) reported.push_back(message);
    }
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "Table attribute of attribute definition 81 in table with handle 48 is not implemented and is left out",
                            "Table attribute of attribute definition 82 in table with handle 48 is not implemented and is left out"}));
}

TEST_F(TableTemplates, AFormatWithAHandleOfZeroWarnsWithoutAHandleTail) {
    Objects::TableStyle::ContentFormat format;
    CellContentFormatTemplate formatTemplate(format);
    formatTemplate.TextStyleHandle = 0;
    formatTemplate.Build(*builder);
    // Stops the test unless there is exactly one notice, which also guards the index below.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].second, "TextStyle table reference with handle: 0 | name:  not found for ContentFormat");
    EXPECT_EQ(format.TextStyle->Name(), "Standard");
}

}  // namespace tabletemplates
