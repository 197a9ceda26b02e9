// One visitor out of several lambdas, for std::visit over the tag and value variants.
#pragma once

namespace swf {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace swf
