// Delete and Close on the register screen.
#include "register_support.h"

#include "form10/registers/frmSelect.h"
#include "platform/ui/reports/CrystalReport.h"
#include "platform/ui/reports/ReportPreview.h"

using namespace f10test;

namespace {

class DeleteTest : public RegisterScreen {
protected:
    void SetUp() override
    {
        RegisterScreen::SetUp();
        keyBills(true, {{"02-03-09", "Local Seller", "T1", "B1", P4, "100", "4", "0"}});
        keyBills(false, {{"03-03-09", "Buyer", "S1", "X1", S4, "50", "2", "0"}});
        click(form->cmdAdd);
        ASSERT_EQ(monthRows("tblPurchase1"), 1);
        // Rows of another month and of another dealer that no delete may touch.
        for (const char* table : {"tblPurchase1", "tblPurchaseInterState1", "tblSales", "tblRptPurchase1", "tblRptSales1"})
            exec(db, QString("INSERT INTO %1 (SlNo, Party, cMonth, cCode) VALUES ('1', 'Other month', 'NoSuchMonth', ''), "
                             "('1', 'Other dealer', '%2', 'D2')").arg(table, month()));
        exec(db, QString("INSERT INTO tblRptSales (cCode, cMonth) VALUES ('D2', '%1')").arg(month()));
        ui::clearShownMessages();
    }
    int monthRows(const char* table) { return count(db, table, QString("cCode='' AND cMonth='%1'").arg(month())); }
    // What PRINT by `button` shows: the bills of its report, or its message.
    QString printed(ui::CommandButton* button)
    {
        ui::clearShownMessages();
        click(button);
        ui::ReportPreview* preview = form->CrystalReport1->previewWindow();
        const QString text = preview ? preview->layout().plainText() : "<no report> " + lastPrompt();
        if (preview)
            preview->close();
        QApplication::processEvents();
        return text;
    }
};

const QString kNothingToPrint = "<no report> There is no register of this dealer to print: no month has been saved "
                                "for this dealer yet, or the bills of the month saved last have been deleted.\n\n"
                                "Save a month on this screen with Add first: PRINT shows the month this dealer saved last.";

TEST_F(DeleteTest, YesRemovesExactlyTheDealersMonthAndClearsTheGrids)
{
    // Rows keyed after the save leave the editors below the rows Delete keeps.
    keyBills(true, {{"04-03-09", "Second Seller", "T2", "B2", P4, "10", "0", "0"}});
    keyBills(false, {{"06-03-09", "Second Buyer", "S2", "X2", S4, "30", "0", "0"}});
    answer = ui::vbYes;
    key(form->cmdDelete, Qt::Key_Return);   // Enter asks the same questions as a click
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].prompt, " Are you Sure ");
    EXPECT_EQ(messages()[0].title, "Delete Local Purchase Records ");
    EXPECT_EQ(messages()[0].buttons, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(messages()[1].title, "Delete Sales Records ");
    EXPECT_EQ(monthRows("tblPurchase1") + monthRows("tblSales"), 0);
    for (const char* table : {"tblPurchase1", "tblSales", "tblPurchaseInterState1"})
        EXPECT_EQ(count(db, table), 2) << table;   // other month, other dealer
    // The month's report rows go with it, and PRINT says there is nothing to print; the month
    // summary stays, and the report rows of other months and dealers.
    EXPECT_EQ(count(db, "tblCommon"), 1);
    for (const char* table : {"tblRptPurchase1", "tblRptPurchaseC", "tblRptSales1", "tblRptSales"})
        EXPECT_EQ(monthRows(table), 0) << table;
    for (const char* table : {"tblRptPurchase1", "tblRptSales1"})
        EXPECT_EQ(count(db, table), 2) << table;
    EXPECT_EQ(count(db, "tblRptSales"), 1);
    ui::clearShownMessages();
    for (ui::CommandButton* button : {form->cmdPrint1, form->Command2})
        EXPECT_EQ(printed(button), kNothingToPrint);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, "Sorry.........!");
    EXPECT_EQ(form->fg1->Rows(), 2);
    EXPECT_EQ(form->fg1->TextMatrix(0, 2) + form->fg1->TextMatrix(1, 0) + form->fg1->TextMatrix(1, 2), "Party1");
    EXPECT_EQ(form->txtGrid1->Text() + form->fg2->TextMatrix(1, 2), "");
    EXPECT_EQ(form->txtTotal->Text() + form->txtTotal2->Text(), "0.000.00");
    for (bool purchase : {true, false}) {
        EXPECT_EQ(grid(purchase)->Row(), 1);
        expectEditorOverCell(purchase);
    }

    // With nothing left, each register says so; by Enter with no icon and the program's title.
    for (bool byEnter : {false, true}) {
        ui::clearShownMessages();
        byEnter ? key(form->cmdDelete, Qt::Key_Return) : click(form->cmdDelete);
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_EQ(messages()[0].prompt, " Record Not exists  of Local Purchase");
        EXPECT_EQ(messages()[1].prompt, " Record Not exists  of Local Sales");
        EXPECT_EQ(messages()[0].title, byEnter ? ui::kDefaultTitle : "Sorry.........!");
        EXPECT_EQ(messages()[0].icon(), byEnter ? 0 : ui::vbInformation);
    }
}

TEST_F(DeleteTest, EachRegisterIsAskedForItselfAndNoRemovesNothing)
{
    // Text still in the cell editor reaches its cell first.
    form->fg1->setRow(1);
    form->fg1->setCol(2);
    fnSelectAllText(*form->txtGrid1);
    QTest::keyClicks(form->txtGrid1, "Typed");
    answer = ui::vbNo;
    click(form->cmdDelete);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(monthRows("tblPurchase1") + monthRows("tblSales"), 2);
    EXPECT_EQ(form->fg1->TextMatrix(1, 2), "Typed");

    onMessage = [this](const ui::MessageRecord& m) { answer = m.title == "Delete Sales Records " ? ui::vbYes : ui::vbNo; };
    click(form->cmdDelete);
    EXPECT_EQ(QPoint(monthRows("tblPurchase1"), monthRows("tblSales")), QPoint(1, 0));
    EXPECT_EQ(form->fg1->TextMatrix(1, 2) + "|" + form->fg2->TextMatrix(1, 2), "Typed|");
    // The purchases kept still print; the sales deleted do not.
    onMessage = nullptr;
    EXPECT_TRUE(printed(form->cmdPrint1).contains("Local Seller"));
    EXPECT_EQ(printed(form->Command2), kNothingToPrint);
    EXPECT_EQ(QPoint(monthRows("tblRptPurchase1"), monthRows("tblRptSales1")), QPoint(1, 0));

    // The inter-state register is asked for while List4 shows it, and the local one is kept.
    onMessage = nullptr;
    answer = ui::vbYes;   // the unsaved "Typed" goes with the switch
    form->List4->setListIndex(1);
    keyBills(true, {{"04-03-09", "Far Seller", "T9", "B9", P12, "80", "10", "1"}});
    click(form->cmdAdd);
    ASSERT_EQ(monthRows("tblPurchaseInterState1"), 1);
    ASSERT_TRUE(printed(form->cmdPrint1).contains("Far Seller"));
    ui::clearShownMessages();
    click(form->cmdDelete);
    EXPECT_EQ(messages()[0].title, "Delete Interstate Purchase Records ");
    EXPECT_EQ(QPoint(monthRows("tblPurchaseInterState1"), monthRows("tblPurchase1")), QPoint(0, 1));
    EXPECT_EQ(monthRows("tblRptPurchaseInterState") + monthRows("tblRptPurchaseInterStateC"), 0);
    EXPECT_EQ(printed(form->cmdPrint1), kNothingToPrint);
}

TEST_F(DeleteTest, ADeleteThatFailsIsReportedAndTheScreenStays)
{
    exec(db, "DROP TABLE tblSales");
    answer = ui::vbYes;
    click(form->cmdDelete);
    // The purchase rows go; the sales register fails and says so.
    EXPECT_EQ(monthRows("tblPurchase1"), 0);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].title, "Sorry.........!");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(DeleteTest, ARegisterWhoseReportRowsCannotGoIsKeptWholeWithThem)
{
    exec(db, "DROP TABLE tblRptPurchaseC");
    answer = ui::vbYes;
    click(form->cmdDelete);
    EXPECT_EQ(QPoint(monthRows("tblPurchase1"), monthRows("tblRptPurchase1")), QPoint(1, 1));
    EXPECT_EQ(form->fg1->TextMatrix(1, 2), "Local Seller");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].prompt.startsWith("The records could not be deleted:\n")) << lastPrompt().toStdString();
}

TEST_F(DeleteTest, CloseUnloadsTheScreenAndShowsTheOptionScreen)
{
    click(form->cmdClose);
    QApplication::processEvents();
    EXPECT_FALSE(ui::formLoaded<frmNormal>());
    EXPECT_TRUE(ui::formLoaded<frmSelect>() && ui::form<frmSelect>().isVisible());
    // The next showing starts afresh and reads the stored month.
    openScreen();
    EXPECT_EQ(form->fg1->TextMatrix(1, 2), "Local Seller");
}

} // namespace
