// The slices a delimited text holds, as a spreadsheet writes a sheet: the delimiter found
// from the text (csv_dialect.h) unless given, the name in the first column and the value
// in the first column after it whose rows all hold numbers (or the column given), a first
// row of headings told from data, and the numbers read as the sheet's locale writes them
// (number_text.h), the decimal mark found from the column's own numbers unless given.
//
// The text is read twice, a row at a time: once to survey it (how many columns, which of
// them hold numbers in every row, which decimal mark their numbers show; a few bits a
// column and the first row's first headings), stopping after the most rows a chart can
// have; once to hand over the slices, stopping at the first row refused.
#pragma once

#include <string>
#include <string_view>

#include "app/data_reading.h"

// Where the slices go, and the refusals.
class TableSink {
  public:
    // One slice, from the row ending on line: false when the sink refuses it (it says why).
    virtual bool slice(int line, const std::string& name, double value, std::string_view shown) = 0;
    // The text is refused: where ("line 3", or "" for the whole text) and why. Returns
    // false.
    virtual bool refuse(const std::string& where, const std::string& what) = 0;

  protected:
    ~TableSink() = default;
};

// Reads the slices of text (UTF-8, no byte-order mark, no zero byte) into sink, reading
// as reading says where it says anything; the survey reads no more than mostrows rows
// (the most slices and a heading: a text of more is refused at its first row too many).
// False when the text or a slice is refused.
bool readtable(std::string_view text, const DataReading& reading, int mostrows, TableSink& sink);
