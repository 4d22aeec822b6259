#pragma once
// The access library: Access databases (.mdb, .accdb) as plain functions over handles.
// Texts cross as UTF-8 in both directions. Handles are never 0; 0 reports a failure, whose
// reason access_error_str() gives. Every returned text stays valid until the next call that
// changes its owner (next row, close). Single-threaded, like the rest of the system.

namespace accessdb {

// Column type codes of access_query_col_type. Text and Memo columns report 3.
enum ColumnType : int {
  TYPE_OTHER = 0,
  TYPE_BOOLEAN = 1,
  TYPE_INTEGER = 2,  // Byte, Integer, Long Integer
  TYPE_TEXT = 3,     // Text and Memo
  TYPE_SINGLE = 4,
  TYPE_DOUBLE = 5,
  TYPE_CURRENCY = 6,
  TYPE_DATETIME = 7,
  TYPE_BINARY = 8,  // Binary and OLE objects: their values read as the empty text
  TYPE_NUMERIC = 9,
  TYPE_GUID = 10,
};

}  // namespace accessdb

int access_open(const char* path);
const char* access_error_str();
int access_table_count(int database);
const char* access_table_name(int database, int index);

// Runs one statement of the shapes in <accessdb/sql.h>; the rows are read at once, so a query
// outlives neither more nor less than its own handle (closing the database does not end it).
int access_query_open(int database, const char* sql);
int access_query_col_count(int query);
const char* access_query_col_name(int query, int column);
// Non-zero when it moved to a row; the first call moves to the first row.
int access_query_next(int query);
// The column's text in the current row: integers as integers, Single as its shortest text,
// Double and Currency in the general form, Boolean as 0 or 1, DateTime as
// "YYYY-MM-DD HH:MM:SS", NULL as the empty text. Never depends on the process locale.
const char* access_query_value(int query, int column);
int access_query_col_type(int query, int column);
void access_query_close(int query);
void access_close(int database);
