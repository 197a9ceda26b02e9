// Test helper: small scripts written as text, one token per push or action, read left to right,
// so a table can hold many cases. Tokens:
//   12  -1.5  'some text'  undefined  null  true  false  $1 (register 1)
//   an action by its name (GetVariable, Add2, ...) or a short form: get set local local2
//   mget mset call mcall new mnew obj arr + - * / % == === < > ! typeof instanceof extends
//   enum2 delete delete2 ret dup swap pop trace tostr tonum
//   store$1               StoreRegister 1
//   fn:NAME:a,b { ... }    DefineFunction (NAME may be empty, parameters may be none)
//   fn2:NAME:a,b:FLAGS { ... }  DefineFunction2, parameters in locals, FLAGS a number
//   with { ... }          With over the object on top
//   target:'path' ... target:''   SetTarget (tellTarget and its end)
//   label:x  jump:x  if:x  branches
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/swf/avm1/assembler.h"

namespace avm1_test {

// Assembles in two passes: the constructor splits the text into tokens, then emit walks them with
// the shared cursor next_, calling itself for each brace block so a nested function or with block
// ends at its own "}".
class StackScript {
  public:
    // The action bytes of `text`; a test fails on a token it does not know.
    static std::vector<std::uint8_t> assemble(const std::string& text,
                                              swf::avm1::Assembler::Options options = {}) {
        // A bad token fails the test through EXPECT, but assembly still finishes. If the assembler
        // rejects the result, the test fails and an empty byte vector is returned.
        StackScript script(text);
        swf::avm1::Assembler a(options);
        script.emit(a, false);
        auto bytes = a.finish();
        EXPECT_TRUE(bytes.ok()) << bytes.error().describe();
        return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
    }

  private:
    // Tokens are runs of non-space characters. A quoted text is one token even with spaces inside,
    // and a quote inside a word (target:'a b') also runs on to its closing quote. Braces are
    // tokens only when spaced apart, as in "fn:f:: { ... }".
    explicit StackScript(const std::string& text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            std::size_t start = i;
            if (text[i] == '\'') {
                const std::size_t close = text.find('\'', i + 1);
                // The quotes are kept because emit uses them to tell a text from a name: 'a b'
                // stays one token of five characters.
                tokens_.push_back(text.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
                if (text[i] == '\'') {  // target:'a b'
                    // Moves to the closing quote; the ++i below steps past it.
                    i = text.find('\'', i + 1);
                }
                ++i;
            }
            tokens_.push_back(text.substr(start, i - start));
        }
    }

    // Always yields at least one part, with empty parts where separators meet: "fn2:f::3" splits
    // into "fn2", "f", "" and "3".
    static std::vector<std::string> split(const std::string& text, char separator) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t cut = text.find(separator, start);
            parts.push_back(text.substr(start, cut - start));
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
        return parts;
    }

    // Strips the outer pair only when the text starts with a quote, so target:'' becomes the empty
    // path and an unquoted path passes through unchanged.
    static std::string unquote(const std::string& text) {
        return text.size() >= 2 && text.front() == '\'' ? text.substr(1, text.size() - 2) : text;
    }

    // Makes the label on first mention by name, so label:x, jump:x and if:x share one label
    // whatever order they come in.
    swf::avm1::Label label(swf::avm1::Assembler& a, const std::string& name) {
        auto found = labels_.find(name);
        if (found == labels_.end()) found = labels_.emplace(name, a.new_label()).first;
        return found->second;
    }

    // Emits tokens up to the matching "}" (when `nested`) or the end.
    void emit(swf::avm1::Assembler& a, bool nested) {
        using swf::avm1::Op;
        // "+" maps to Add2, "==" to Equals2 and "<" to Less2, not to the older Add, Equals and
        // Less, which scripts reach by their full names.
        static const std::map<std::string, Op> kShort = {
            {"get", Op::GetVariable},
            {"set", Op::SetVariable},
            {"local", Op::DefineLocal},
            {"local2", Op::DefineLocal2},
            {"mget", Op::GetMember},
            {"mset", Op::SetMember},
            {"call", Op::CallFunction},
            {"mcall", Op::CallMethod},
            {"new", Op::NewObject},
            {"mnew", Op::NewMethod},
            {"obj", Op::InitObject},
            {"arr", Op::InitArray},
            {"+", Op::Add2},
            {"-", Op::Subtract},
            {"*", Op::Multiply},
            {"/", Op::Divide},
            {"%", Op::Modulo},
            {"==", Op::Equals2},
            {"===", Op::StrictEquals},
            {"<", Op::Less2},
            {">", Op::Greater},
            {"!", Op::Not},
            {"typeof", Op::TypeOf},
            {"instanceof", Op::InstanceOf},
            {"extends", Op::Extends},
            {"enum2", Op::Enumerate2},
            {"delete", Op::Delete},
            {"delete2", Op::Delete2},
            {"ret", Op::Return},
            {"dup", Op::PushDuplicate},
            {"swap", Op::StackSwap},
            {"pop", Op::Pop},
            {"trace", Op::Trace},
            {"tostr", Op::ToString},
            {"tonum", Op::ToNumber},
        };
        // next_ is shared by every nesting level, so when a nested call returns at its "}", the
        // outer loop resumes on the token after it.
        while (next_ < tokens_.size()) {
            const std::string token = tokens_[next_++];
            if (token == "}") {
                EXPECT_TRUE(nested) << "a '}' without its '{'";
                return;
            }
            // Quoted text is checked first, so '12' pushes a text, not a number.
            if (token.front() == '\'') {
                a.push(unquote(token));
            } else if (token == "undefined") {
                a.push(swf::avm1::Undefined{});
            } else if (token == "null") {
                a.push(swf::avm1::Null{});
            } else if (token == "true" || token == "false") {
                a.push(token == "true");
            } else if (token.front() == '$') {
                // A non-number after "$" makes std::stoi throw instead of failing an EXPECT.
                a.push(swf::avm1::Reg{static_cast<std::uint8_t>(std::stoi(token.substr(1)))});
            } else if (token.starts_with("store$")) {
                a.store_register(static_cast<std::uint8_t>(std::stoi(token.substr(6))));
            } else if (std::isdigit(static_cast<unsigned char>(token.front())) ||
                       (token.size() > 1 && token.front() == '-' &&
                        (std::isdigit(static_cast<unsigned char>(token[1])) || token[1] == '.'))) {
                // A number written without "." or "e" and equal to its int conversion is pushed as
                // an integer: 12 gives int 12, while 1.0 and -1.5 give doubles. A lone "-" fails
                // the size check above and falls through to Subtract.
                const double number = std::stod(token);
                if (number == static_cast<int>(number) &&
                    token.find_first_of(".e") == std::string::npos) {
                    a.push(static_cast<int>(number));
                } else {
                    a.push(number);
                }
            } else if (token.starts_with("fn:") || token.starts_with("fn2:")) {
                // "fn:f:a,b" splits into "fn", "f", "a,b"; "fn:::" has an empty third part and so
                // gets no parameters. For fn2 a fourth part holds the flags.
                const std::vector<std::string> parts = split(token, ':');
                std::vector<std::string> params;
                if (parts.size() > 2 && !parts[2].empty()) params = split(parts[2], ',');
                // The block must open right after the header token; a missing "{" fails the test,
                // but that token is still consumed.
                EXPECT_EQ(tokens_[next_++], "{");
                if (parts[0] == "fn") {
                    const auto body = a.begin_function(parts[1], params);
                    emit(a, true);
                    a.end_function(body);
                } else {
                    std::vector<swf::avm1::RegisterParam> registers;
                    // Register 0 for every parameter keeps each one out of the registers;
                    // register_count is fixed at 8 whatever the body uses.
                    for (const auto& p : params) registers.push_back({0, p});
                    swf::avm1::Function2Options options;
                    options.register_count = 8;
                    // FLAGS is read as a decimal number and is 0 when absent.
                    options.flags =
                        static_cast<std::uint16_t>(parts.size() > 3 ? std::stoi(parts[3]) : 0);
                    const auto body = a.begin_function2(parts[1], registers, options);
                    emit(a, true);
                    a.end_function(body);
                }
            } else if (token == "with") {
                EXPECT_EQ(tokens_[next_++], "{");
                const auto body = a.begin_with();
                emit(a, true);
                a.end_with(body);
            } else if (token.starts_with("target:")) {
                a.set_target(unquote(token.substr(7)));
            } else if (token.starts_with("label:")) {
                a.bind(label(a, token.substr(6)));
            } else if (token.starts_with("jump:")) {
                a.jump(label(a, token.substr(5)));
            } else if (token.starts_with("if:")) {
                a.branch_if_true(label(a, token.substr(3)));
            } else if (auto found = kShort.find(token); found != kShort.end()) {
                a.op(found->second);
            } else {
                // Falls back to the full op name by trying every code from 0 to 255, so any op
                // that op_name names, such as Less, BitURShift or ImplementsOp, works as a token;
                // the first match is used.
                bool known = false;
                for (int code = 0; code < 256 && !known; ++code) {
                    const auto op = static_cast<Op>(code);
                    if (swf::avm1::op_name(op) == token) {
                        a.op(op);
                        known = true;
                    }
                }
                EXPECT_TRUE(known) << "unknown token \"" << token << "\"";
            }
        }
        // Running out of tokens is the normal end at top level; inside a block it means a "{" was
        // never closed.
        EXPECT_FALSE(nested) << "a '{' without its '}'";
    }

    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
    // One map for the whole script, so label names are not scoped to a function body.
    std::map<std::string, swf::avm1::Label> labels_;
};

}  // namespace avm1_test
