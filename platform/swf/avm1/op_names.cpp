// Action names and which payload shape belongs to which action code.
#include <array>

#include "platform/swf/avm1/actions.h"

namespace swf::avm1 {
namespace {

// Pairs one action code with the name printed for it.
struct OpName {
    Op op;
    std::string_view name;
};

// Order here has no effect, because names are looked up through kNameByCode. Each code should
// appear once, since make_name_table lets a later entry overwrite an earlier one for the same
// code. GetUrl and GetUrl2 print as GetURL and GetURL2.
constexpr OpName kOpNames[] = {
    {Op::End, "End"},
    {Op::NextFrame, "NextFrame"},
    {Op::PreviousFrame, "PreviousFrame"},
    {Op::Play, "Play"},
    {Op::Stop, "Stop"},
    {Op::ToggleQuality, "ToggleQuality"},
    {Op::StopSounds, "StopSounds"},
    {Op::Add, "Add"},
    {Op::Subtract, "Subtract"},
    {Op::Multiply, "Multiply"},
    {Op::Divide, "Divide"},
    {Op::Equals, "Equals"},
    {Op::Less, "Less"},
    {Op::And, "And"},
    {Op::Or, "Or"},
    {Op::Not, "Not"},
    {Op::StringEquals, "StringEquals"},
    {Op::StringLength, "StringLength"},
    {Op::StringExtract, "StringExtract"},
    {Op::Pop, "Pop"},
    {Op::ToInteger, "ToInteger"},
    {Op::GetVariable, "GetVariable"},
    {Op::SetVariable, "SetVariable"},
    {Op::SetTarget2, "SetTarget2"},
    {Op::StringAdd, "StringAdd"},
    {Op::GetProperty, "GetProperty"},
    {Op::SetProperty, "SetProperty"},
    {Op::CloneSprite, "CloneSprite"},
    {Op::RemoveSprite, "RemoveSprite"},
    {Op::Trace, "Trace"},
    {Op::StartDrag, "StartDrag"},
    {Op::EndDrag, "EndDrag"},
    {Op::StringLess, "StringLess"},
    {Op::Throw, "Throw"},
    {Op::CastOp, "CastOp"},
    {Op::ImplementsOp, "ImplementsOp"},
    {Op::RandomNumber, "RandomNumber"},
    {Op::MBStringLength, "MBStringLength"},
    {Op::CharToAscii, "CharToAscii"},
    {Op::AsciiToChar, "AsciiToChar"},
    {Op::GetTime, "GetTime"},
    {Op::MBStringExtract, "MBStringExtract"},
    {Op::MBCharToAscii, "MBCharToAscii"},
    {Op::MBAsciiToChar, "MBAsciiToChar"},
    {Op::Delete, "Delete"},
    {Op::Delete2, "Delete2"},
    {Op::DefineLocal, "DefineLocal"},
    {Op::CallFunction, "CallFunction"},
    {Op::Return, "Return"},
    {Op::Modulo, "Modulo"},
    {Op::NewObject, "NewObject"},
    {Op::DefineLocal2, "DefineLocal2"},
    {Op::InitArray, "InitArray"},
    {Op::InitObject, "InitObject"},
    {Op::TypeOf, "TypeOf"},
    {Op::TargetPath, "TargetPath"},
    {Op::Enumerate, "Enumerate"},
    {Op::Add2, "Add2"},
    {Op::Less2, "Less2"},
    {Op::Equals2, "Equals2"},
    {Op::ToNumber, "ToNumber"},
    {Op::ToString, "ToString"},
    {Op::PushDuplicate, "PushDuplicate"},
    {Op::StackSwap, "StackSwap"},
    {Op::GetMember, "GetMember"},
    {Op::SetMember, "SetMember"},
    {Op::Increment, "Increment"},
    {Op::Decrement, "Decrement"},
    {Op::CallMethod, "CallMethod"},
    {Op::NewMethod, "NewMethod"},
    {Op::InstanceOf, "InstanceOf"},
    {Op::Enumerate2, "Enumerate2"},
    {Op::BitAnd, "BitAnd"},
    {Op::BitOr, "BitOr"},
    {Op::BitXor, "BitXor"},
    {Op::BitLShift, "BitLShift"},
    {Op::BitRShift, "BitRShift"},
    {Op::BitURShift, "BitURShift"},
    {Op::StrictEquals, "StrictEquals"},
    {Op::Greater, "Greater"},
    {Op::StringGreater, "StringGreater"},
    {Op::Extends, "Extends"},
    {Op::GotoFrame, "GotoFrame"},
    {Op::GetUrl, "GetURL"},
    {Op::StoreRegister, "StoreRegister"},
    {Op::ConstantPool, "ConstantPool"},
    {Op::WaitForFrame, "WaitForFrame"},
    {Op::SetTarget, "SetTarget"},
    {Op::GoToLabel, "GoToLabel"},
    {Op::WaitForFrame2, "WaitForFrame2"},
    {Op::DefineFunction2, "DefineFunction2"},
    {Op::Try, "Try"},
    {Op::With, "With"},
    {Op::Push, "Push"},
    {Op::Jump, "Jump"},
    {Op::GetUrl2, "GetURL2"},
    {Op::DefineFunction, "DefineFunction"},
    {Op::If, "If"},
    {Op::Call, "Call"},
    {Op::GotoFrame2, "GotoFrame2"},
};

// Index by code; empty for codes the model does not list.
constexpr std::array<std::string_view, 256> make_name_table() {
    // Builds the 256-entry lookup at compile time. A code left without an entry keeps an empty
    // view, which op_name and is_known_op both treat as not listed.
    std::array<std::string_view, 256> table{};
    for (const OpName& entry : kOpNames) table[static_cast<std::uint8_t>(entry.op)] = entry.name;
    return table;
}
// Indexed by the raw code byte, so every Op value, listed or not, maps to a slot without a range
// check.
constexpr std::array<std::string_view, 256> kNameByCode = make_name_table();

}  // namespace

// Returns "Unknown" for unlisted codes; the disassembler compares against this exact text to add
// the code in hex after it.
std::string_view op_name(Op op) {
    std::string_view name = kNameByCode[static_cast<std::uint8_t>(op)];
    return name.empty() ? std::string_view("Unknown") : name;
}

// True only for codes that have a name in kOpNames.
bool is_known_op(std::uint8_t code) {
    return !kNameByCode[code].empty();
}

// Checks that the payload variant is the shape this code's record carries. Codes outside the table
// must carry RawPayload when has_payload reports a payload for the code, and NoPayload otherwise.
bool payload_fits(Op op, const Payload& payload) {
    const auto code = static_cast<std::uint8_t>(op);
    if (!is_known_op(code)) {
        return has_payload(code) ? std::holds_alternative<RawPayload>(payload)
                                 : std::holds_alternative<NoPayload>(payload);
    }
    switch (op) {
        case Op::GotoFrame:
            return std::holds_alternative<GotoFramePayload>(payload);
        case Op::GetUrl:
            return std::holds_alternative<GetUrlPayload>(payload);
        case Op::StoreRegister:
            return std::holds_alternative<StoreRegisterPayload>(payload);
        case Op::ConstantPool:
            return std::holds_alternative<ConstantPoolPayload>(payload);
        // Both wait actions share WaitForFramePayload; the disassembler prints the frame only for
        // WaitForFrame.
        case Op::WaitForFrame:
        case Op::WaitForFrame2:
            return std::holds_alternative<WaitForFramePayload>(payload);
        // SetTarget and GoToLabel both carry a single string.
        case Op::SetTarget:
        case Op::GoToLabel:
            return std::holds_alternative<StringPayload>(payload);
        case Op::DefineFunction:
            return std::holds_alternative<DefineFunctionPayload>(payload);
        case Op::DefineFunction2:
            return std::holds_alternative<DefineFunction2Payload>(payload);
        case Op::Try:
            return std::holds_alternative<TryPayload>(payload);
        case Op::With:
            return std::holds_alternative<WithPayload>(payload);
        case Op::Push:
            return std::holds_alternative<PushPayload>(payload);
        // Both branch actions carry a BranchPayload, whose offset counts from the end of the
        // record.
        case Op::Jump:
        case Op::If:
            return std::holds_alternative<BranchPayload>(payload);
        case Op::GetUrl2:
            return std::holds_alternative<GetUrl2Payload>(payload);
        case Op::GotoFrame2:
            return std::holds_alternative<GotoFrame2Payload>(payload);
        case Op::Call:
            // Call has the payload bit set but an empty payload.
            return std::holds_alternative<NoPayload>(payload);
        // Every other listed code takes no payload, so a named action with any payload is rejected
        // unless it has its own case above.
        default:
            return std::holds_alternative<NoPayload>(payload);
    }
}

}  // namespace swf::avm1
