#pragma once

#include <wx/sizer.h>
#include <wx/statbox.h>

// A frame around a group of controls that keeps the spacing its sizer gives
// them from every drawn edge. GTK's frame draws a one-pixel edge inside the
// borders it reports to sizers; and it keeps a title's height of room even
// without a title, drawing the top edge through its middle. The controls of
// an untitled frame are therefore made siblings of the frame, not its
// children, and placed just inside that top edge.
class GroupFrame : public wxStaticBox {
public:
    GroupFrame(wxWindow* parent, const wxString& title)
        : wxStaticBox(parent, wxID_ANY, title)
    {
    }

    void GetBordersForSizer(int* top, int* other) const override
    {
        wxStaticBox::GetBordersForSizer(top, other);
        if (GetLabel().empty())
            *top = (*top + 1) / 2;
        *top += 1;
        *other += 1;
    }
};

// A sizer in a new GroupFrame.
inline wxStaticBoxSizer* GroupSizer(int orient, wxWindow* parent, const wxString& title = "")
{
    return new wxStaticBoxSizer(new GroupFrame(parent, title), orient);
}
