// Recordset behaviour: navigation, fields and their types, adding and editing rows, clones
// and bookmarks, read-only refusal, closing, and statements that return no rows.
#include "DbFixture.h"

#include <limits>

using namespace ado;
using dbtest::DbTest;
using dbtest::errorNumber;

namespace {

// Recordsets fixture: each test gets a fresh r.mdb whose items table has four rows, the last two
// alike except in note, and an empty table whose second column has no declared type.
class Recordsets : public DbTest {
protected:
    // Opened in SetUp; every query and count in these tests goes through it.
    ConnectionPtr cn;
    void SetUp() override
    {
        // name is COLLATE NOCASE, which lets the later 'SEVEN' match 'seven'; rows 3 and 4 differ
        // only in note, which the twins and ORDER BY id, note cases rely on.
        createDb("r.mdb", "CREATE TABLE items (id INTEGER, name TEXT COLLATE NOCASE, price REAL, born DATE, "
                          "doc BLOB, ok BOOLEAN, note VARCHAR(20));"
                          "INSERT INTO items VALUES (1, 'one', 1.5, '2009-01-02', x'0102', 1, NULL);"
                          "INSERT INTO items VALUES (2, 'two', NULL, NULL, NULL, 0, 'n');"
                          "INSERT INTO items VALUES (3, 'three', 3.25, '2010-12-31', NULL, NULL, NULL);"
                          "INSERT INTO items VALUES (3, 'three', 3.25, '2010-12-31', NULL, NULL, 'last');"
                          "CREATE TABLE empty (a TEXT, loose);");
        cn = open("r.mdb");
    }
    // Runs a fresh query each call, so it counts what was written to the file rather than what an
    // open recordset holds; the fragment is pasted in as raw SQL.
    long count(const QString& where) { return query(cn, "SELECT * FROM items WHERE " + where)->RecordCount(); }
};

TEST_F(Recordsets, NavigationAndPositions)
{
    // Ordered by id, so positions 1 to 4 hold ids 1, 2, 3, 3.
    auto rs = query(cn, "SELECT * FROM items ORDER BY id");
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // Past the last row, Eof is set and the position reads -1.
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorNumber([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs->Fields("id").Value(); }), err::NoCurrentRecord);
    // MovePrevious from Eof lands back on the last row, id 3.
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("id").Value().toLongLong(), 3);
    rs->MoveFirst();
    // From the first row MovePrevious reaches Bof without error; only a second step past Bof
    // raises.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(errorNumber([&] { rs->MovePrevious(); }), err::NoCurrentRecord);
    rs->MoveFirst();
    // Move counts from the current row: first + 2 is 'three', then -1 is 'two'; +10 overshoots to
    // Eof rather than raising.
    rs->Move(2);
    EXPECT_EQ(rs->Fields("name").Value().toString(), "three");
    rs->Move(-1);
    EXPECT_EQ(rs->Fields("name").Value().toString(), "two");
    rs->Move(10);
    EXPECT_TRUE(rs->Eof());

    auto none = query(cn, "SELECT * FROM empty");   // an empty result is at both ends
    EXPECT_TRUE(none->Bof() && none->Eof());
    // With no current row the bookmark is Null.
    EXPECT_TRUE(none->Bookmark().isNull());
    none->MoveFirst();   // harmless on an empty recordset
    EXPECT_EQ(errorNumber([&] { none->MoveNext(); }), err::NoCurrentRecord);
}

TEST_F(Recordsets, FieldsByNameOrIndexWithTypesFromDeclarationsAndFromValues)
{
    // Plain columns take their type from the declaration; expressions take theirs from their
    // values, and NULL AS nada falls back to text.
    auto rs = query(cn, "SELECT id, name, price, born, doc, ok, note, id * 2 AS twice, price / 2 AS half, "
                        "name & '!' AS shout, NULL AS nada, Len(name) AS n FROM items ORDER BY id");
    // One expected type per selected column, in select order, matched by index in the loop below.
    const int expected[] = {adInteger, adVarWChar, adDouble, adDBTimeStamp, adLongVarBinary, adBoolean,
                            adVarWChar, adInteger, adDouble, adVarWChar, adVarWChar,     adInteger};
    for (int i = 0; i < rs->FieldCount(); ++i)
        EXPECT_EQ(rs->Fields(i).Type(), expected[i]) << rs->Fields(i).Name().toStdString();
    // Field names match whatever their case.
    EXPECT_EQ(rs->Fields("BORN").Value().toDate(), QDate(2009, 1, 2));
    EXPECT_EQ(rs->Fields("doc").Value().toBytes(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(rs->Fields("ok").Value().kind(), Variant::Kind::Boolean);
    EXPECT_TRUE(rs->Fields("ok").Value().toBool());
    // A field converts straight to its Variant value.
    EXPECT_EQ(static_cast<Variant>(rs->Fields(1)).toString(), "one");
    // FieldCount is 12, so 12 is one past the last index; a bad index and an unknown name both
    // raise ItemNotFound.
    for (const auto& missing : std::vector<std::function<void()>>{
             [&] { rs->Fields("price2"); }, [&] { rs->Fields(12); }, [&] { rs->Fields(-1); }})
        EXPECT_EQ(errorNumber(missing), err::ItemNotFound);
    // Row id 2 has a NULL price, so half, which is price / 2, is Null.
    rs->MoveNext();
    EXPECT_FALSE(rs->Fields("ok").Value().toBool());
    EXPECT_TRUE(rs->Fields("born").Value().isNull());
    EXPECT_TRUE(rs->Fields("half").Value().isNull());   // Null through arithmetic
}

TEST_F(Recordsets, AddNewInsertsWithUnsetColumnsNullAndBecomesCurrentAndCancelUpdateAddsNone)
{
    auto rs = query(cn, "SELECT * FROM items ORDER BY id");
    // The generation is expected to change once Update writes the row.
    const int gen = rs->generation();
    // AddNew starts edit mode on a new row whose fields all read Null until set.
    rs->AddNew();
    EXPECT_TRUE(rs->editMode());
    EXPECT_TRUE(rs->Fields("name").Value().isNull());
    rs->Fields("id") = Variant(9);
    rs->Fields("name") = Variant("nine");
    rs->Fields("born") = Variant(QDate(2011, 5, 6));
    rs->Fields("doc") = Variant(QByteArray("\0\xff", 2));
    rs->Fields("ok") = Variant(true);
    EXPECT_EQ(rs->Fields("name").Value().toString(), "nine");
    // Update writes the row and ends edit mode; the new row stays current as row 5 of 5.
    rs->Update();
    EXPECT_FALSE(rs->editMode());
    EXPECT_NE(rs->generation(), gen);
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    EXPECT_EQ(rs->Fields("id").Value().toLongLong(), 9);

    // A separate query confirms the write reached the file and that the unset price and note are
    // Null.
    auto back = query(cn, "SELECT * FROM items WHERE id = 9");
    ASSERT_EQ(back->RecordCount(), 1);
    EXPECT_EQ(back->Fields("born").Value().toDate(), QDate(2011, 5, 6));
    EXPECT_EQ(back->Fields("doc").Value().toBytes(), QByteArray("\0\xff", 2));
    EXPECT_TRUE(back->Fields("ok").Value().toBool());
    EXPECT_TRUE(back->Fields("price").Value().isNull());
    EXPECT_TRUE(back->Fields("note").Value().isNull());
    // the date is stored as ISO text, so the file reads the same to any SQLite client
    EXPECT_EQ(dbtest::rawColumn(file("r.mdb"), "SELECT typeof(born) || ' ' || born FROM items WHERE id = 9"),
              QStringList{"text 2011-05-06"});
    for (int id : {10, 11}) {   // moving off a new row saves it
        rs->AddNew();
        rs->Fields("id") = Variant(id);
        // No Update call: moving off the new row saves it.
        rs->MoveNext();
    }
    EXPECT_EQ(count("id >= 10"), 2);

    // nothing set: an all-Null row; cancelled: none
    auto e = query(cn, "SELECT * FROM empty");
    // AddNew then Update with nothing set inserts a row of Nulls.
    e->AddNew();
    e->Update();
    e->AddNew();
    e->Fields("a") = Variant("x");
    // CancelUpdate drops the pending row with 'x', so the next Update has nothing to write.
    e->CancelUpdate();
    e->Update();   // nothing pending: nothing happens
    // Only the all-Null row remains; the column helper shows Null as <Null>.
    EXPECT_EQ(column(query(cn, "SELECT * FROM empty"), "a"), QStringList{"<Null>"});
}

TEST_F(Recordsets, AnEditIsSavedOnMovingOffForTheCurrentRowOnlyAndSeenByClones)
{
    auto rs = query(cn, "SELECT * FROM items ORDER BY id");
    // The clone is taken before the edit yet sees it, so clones read the same rows.
    auto view = rs->Clone(adLockReadOnly);
    // Assigning to a field of the current row starts an edit with no AddNew needed.
    rs->Fields("name") = Variant("uno");
    rs->MoveNext();   // moving off the edited row saves it
    EXPECT_EQ(view->Fields("name").Value().toString(), "uno");
    EXPECT_EQ(count("name = 'uno'"), 1);

    auto twins = query(cn, "SELECT name, price FROM items WHERE id = 3");   // two rows alike in all it reads
    // The second twin; the update must change only this row, which is why one 3.25 remains beside
    // the new 7.5.
    twins->MoveLast();
    twins->Fields("price") = Variant("7.5");   // text into a REAL column reads back as a number
    twins->Update();
    EXPECT_EQ(twins->Fields("price").Value().kind(), Variant::Kind::Double);
    EXPECT_EQ(column(query(cn, "SELECT price FROM items WHERE id = 3 ORDER BY price"), "price"),
              (QStringList{"3.25", "7.5"}));
}

TEST_F(Recordsets, ReadOnlyClonesRecordsetsAndExpressionsRefuseEdits)
{
    auto rs = query(cn, "SELECT * FROM items ORDER BY id");
    // A clone starts with the same four rows.
    auto ro = rs->Clone(adLockReadOnly);
    EXPECT_EQ(ro->RecordCount(), 4);
    // Edits, AddNew and Delete are each refused with ReadOnly on a read-only clone.
    EXPECT_EQ(errorNumber([&] { ro->Fields("name") = Variant("x"); }), err::ReadOnly);
    EXPECT_EQ(errorNumber([&] { ro->AddNew(); }), err::ReadOnly);
    EXPECT_EQ(errorNumber([&] { ro->Delete(); }), err::ReadOnly);
    auto plain = newRecordset();
    plain->Open("SELECT * FROM items", cn);   // default lock: read-only
    EXPECT_EQ(errorNumber([&] { plain->Fields("name") = Variant("x"); }), err::ReadOnly);
    // an editable clone of the read-only view still edits
    auto rw = ro->Clone(adLockOptimistic);
    // The clone starts at the first row, so this edits id 1.
    rw->Fields("name") = Variant("edited");
    rw->Update();
    EXPECT_EQ(count("id = 1 AND name = 'edited'"), 1);
    // expressions and grouped rows cannot be edited
    rs = query(cn, "SELECT id, name & '!' AS shout FROM items");
    // The computed column shout is refused with ReadOnly.
    EXPECT_EQ(errorNumber([&] { rs->Fields("shout") = Variant("x"); }), err::ReadOnly);
    auto grouped = query(cn, "SELECT name, count(*) AS n FROM items GROUP BY name");
    EXPECT_EQ(errorNumber([&] { grouped->Fields("name") = Variant("x"); }), err::ReadOnly);
}

TEST_F(Recordsets, DeleteRemovesTheRowAndBookmarksFindTheSameRowInClones)
{
    // The two id 3 rows are ordered by note: the NULL note sorts before 'last'.
    auto rs = query(cn, "SELECT * FROM items ORDER BY id, note");
    // A clone taken before the delete, used later to show it also counts 3.
    auto other = rs->Clone();
    rs->MoveNext();   // on 'two'
    rs->Delete();
    // The deleted row stays current, but its fields can no longer be read.
    EXPECT_EQ(errorNumber([&] { rs->Fields("name").Value(); }), err::NoCurrentRecord);
    EXPECT_EQ(rs->RecordCount(), 3);   // the deleted row, still current, is not counted
    // Checked by note: the NULL-note twin, not the 'last' one.
    rs->MoveNext();   // the row after the deleted one, not the last
    EXPECT_EQ(rs->Fields("name").Value().toString() + "|" + rs->Fields("note").Value().toDisplayString(), "three|");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(other->RecordCount(), 3);
    EXPECT_EQ(count("id = 2"), 0);

    // The last of the three remaining rows, the twin with note 'last'.
    rs->MoveLast();
    const Variant mark = rs->Bookmark();
    auto c = rs->Clone(adLockReadOnly);
    EXPECT_EQ(c->AbsolutePosition(), 1);   // a clone starts at the first row
    c->setBookmark(mark);
    // The bookmark finds the same row in the clone, at position 3.
    EXPECT_EQ(c->AbsolutePosition(), 3);
    // A bookmark matching no row, or a Null one, raises FilterInvalid.
    EXPECT_EQ(errorNumber([&] { c->setBookmark(Variant(999)); }), err::FilterInvalid);
    EXPECT_EQ(errorNumber([&] { c->setBookmark(Variant::null()); }), err::FilterInvalid);
    // Past the end there is no row, so the bookmark is Null.
    c->MoveNext();
    EXPECT_TRUE(c->Bookmark().isNull());
}

TEST_F(Recordsets, CloseIsIdempotentAndClosedRecordsetRefusesWork)
{
    auto rs = query(cn, "SELECT * FROM items");
    auto clone = rs->Clone();
    // A second Close does nothing.
    rs->Close();
    rs->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    // Moving, Eof and Fields each raise ObjectClosed once closed.
    EXPECT_EQ(errorNumber([&] { rs->MoveNext(); }), err::ObjectClosed);
    EXPECT_EQ(errorNumber([&] { rs->Eof(); }), err::ObjectClosed);
    EXPECT_EQ(errorNumber([&] { rs->Fields(0); }), err::ObjectClosed);
    EXPECT_EQ(clone->RecordCount(), 4);   // the clone keeps the rows
    // A closed recordset can be opened again; opening one already open raises ObjectOpen.
    rs->Open("SELECT * FROM empty", cn);
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(errorNumber([&] { rs->Open("SELECT * FROM empty", cn); }), err::ObjectOpen);
}

TEST_F(Recordsets, OpenByStatementTableOrConnectStringNeedsAConnectionAndReportsBadStatements)
{
    auto rs = newRecordset();
    // Without a connection, or with one that was never opened, Open raises NoConnection.
    EXPECT_EQ(errorNumber([&] { rs->Open("SELECT * FROM items"); }), err::NoConnection);
    EXPECT_EQ(errorNumber([&] { rs->Open("SELECT * FROM items", newConnection()); }), err::NoConnection);
    // A missing table is reported as SyntaxError naming the table, and the recordset stays closed.
    const Error e = dbtest::caught([&] { rs->Open("SELECT * FROM nowhere", cn); });
    EXPECT_EQ(e.Number(), err::SyntaxError);
    EXPECT_TRUE(e.Description().contains("nowhere"));
    EXPECT_EQ(rs->State(), adStateClosed);

    // a statement without rows runs and leaves the recordset closed
    rs->Open("DELETE * FROM  items WHERE id = 3", cn, adOpenKeyset, adLockOptimistic, -1);
    EXPECT_EQ(rs->State(), adStateClosed);
    rs->Open(" INSERT INTO items ( id , name )     VALUES   (7,'seven')", cn);
    EXPECT_EQ(rs->State(), adStateClosed);
    // Matches 'seven' through the NOCASE collation.
    EXPECT_EQ(count("name='SEVEN'"), 1);

    // A bare table name opens the whole table: 4 rows, less two deleted, plus one inserted, gives
    // 3.
    rs->Open("items", cn, adOpenStatic, adLockOptimistic, 2);
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->Close();
    // Given a connect string, the recordset ends up on a connection with the same handle as cn.
    rs->Open("SELECT * FROM items WHERE id = 1", connectString("r.mdb"), adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs->RecordCount(), 1);
    ASSERT_TRUE(rs->ActiveConnection);
    EXPECT_EQ(rs->ActiveConnection->handle(), cn->handle());
}

TEST_F(Recordsets, TextIntoNumberAndDateColumnsIsConvertedOrRefused)
{
    auto rs = query(cn, "SELECT * FROM items WHERE id = 1");
    // Read day first, as the 26-09-08 case below shows, so this is 5 March 2009.
    rs->Fields("born") = Variant("05-03-2009");   // stored in the one date form
    rs->Update();
    EXPECT_EQ(count("born = #3/5/2009#"), 1);
    rs->Fields("born") = Variant("26-09-08");
    rs->Update();
    EXPECT_EQ(query(cn, "SELECT born FROM items WHERE id = 1")->Fields(0).Value().toDate(), QDate(2008, 9, 26));
    // Text that is not a number or date is refused at assignment, the empty string included.
    EXPECT_EQ(errorNumber([&] { rs->Fields("price") = Variant("12a"); }), err::TypeMismatch);
    EXPECT_EQ(errorNumber([&] { rs->Fields("price") = Variant(""); }), err::TypeMismatch);
    EXPECT_EQ(errorNumber([&] { rs->Fields("born") = Variant("someday"); }), err::TypeMismatch);
    // Blanks around a number are trimmed; the row is still id 1 named 'one' until this Update
    // moves it to 42.
    rs->Fields("id") = Variant(" 42 ");
    rs->Fields("price") = Variant(" 1500.00 ");
    rs->Update();
    auto back = query(cn, "SELECT id, price, name FROM items WHERE id = 42");
    ASSERT_EQ(back->RecordCount(), 1);
    EXPECT_EQ(back->Fields("id").Value().kind(), Variant::Kind::Integer);
    EXPECT_DOUBLE_EQ(back->Fields("price").Value().toDouble(), 1500.0);
    EXPECT_EQ(back->Fields("name").Value().toString(), "one");
}

// Numbers in a text column are stored as text, in a whole-number column rounded half to even.
TEST_F(Recordsets, NumbersPutInTextAndWholeNumberColumnsTakeTheColumnsType)
{
    auto rs = query(cn, "SELECT * FROM items ORDER BY id");
    int id = 5;
    // Each value goes into name, a TEXT column, and becomes text: 1500.0 as '1500', 12.5 as
    // '12.5', true as 'True'.
    for (const Variant& v : {Variant(1500.0), Variant(12.5), Variant(true)}) {
        rs->AddNew();
        rs->Fields("id") = Variant(id++);
        rs->Fields("name") = v;
        rs->Update();
    }
    EXPECT_EQ(column(query(cn, "SELECT name FROM items WHERE id > 4 ORDER BY id"), "name"),
              (QStringList{"1500", "12.5", "True"}));
    EXPECT_EQ(count("name='1500'"), 1);

    auto one = query(cn, "SELECT * FROM items WHERE id = 1");
    // Into the INTEGER id, 2.5 is rounded half to even, giving 2.
    one->Fields("id") = Variant(2.5);
    one->Update();
    EXPECT_EQ(one->Fields("id").Value().kind(), Variant::Kind::Integer);
    EXPECT_EQ(one->Fields("id").Value().toLongLong(), 2);
    const auto stored = [&] { return query(cn, "SELECT id FROM items WHERE name = 'one'")->Fields(0).Value().toLongLong(); };
    // Text is trimmed and rounded likewise: 3.5 gives 4.
    one->Fields("id") = Variant(QString(" 3.5 "));
    one->Update();
    EXPECT_EQ(stored(), 4);
    // True is stored as -1.
    one->Fields("id") = Variant(true);
    one->Update();
    EXPECT_EQ(stored(), -1);

    auto loose = query(cn, "SELECT * FROM empty");
    loose->AddNew();
    // The loose column has no declared type, so 2.5 is stored unchanged as a double.
    loose->Fields("loose") = Variant(2.5);
    loose->Update();
    EXPECT_DOUBLE_EQ(query(cn, "SELECT loose FROM empty")->Fields(0).Value().toDouble(), 2.5);
}

// A number too large for a double is refused with Overflow before anything is written.
TEST_F(Recordsets, NumbersTooLargeForADoubleAreNeverStored)
{
    auto rs = query(cn, "SELECT * FROM items ORDER BY id");
    rs->AddNew();
    rs->Fields("id") = Variant(9);
    // Four hundred nines and 1e400 are beyond a double's range and are refused as soon as they are
    // assigned.
    EXPECT_EQ(errorNumber([&] { rs->Fields("price") = Variant(QString(400, '9')); }), err::Overflow);
    EXPECT_EQ(errorNumber([&] { rs->Fields("id") = Variant(QString("1e400")); }), err::Overflow);
    // Infinity is accepted on assignment but refused by Update.
    rs->Fields("price") = Variant(std::numeric_limits<double>::infinity());
    EXPECT_EQ(errorNumber([&] { rs->Update(); }), err::Overflow);
    // After the cancel, neither the row nor any value above 1e308 is stored.
    rs->CancelUpdate();
    EXPECT_EQ(count("id = 9"), 0);
    EXPECT_EQ(count("abs(price) > 1e308"), 0);
}

} // namespace
