#!/usr/bin/perl
# Doxygen's input filter for the public headers (docs/Doxyfile.in): a comment line of its own
# (// text) becomes a documentation line (/// text), a comment after a member (...; // text) one
# that documents that member (///< text). In their text "<", ">" and a command-like "\name" or
# "@name" are written as themselves ("<content>/x", "Ref<T>"), not read as mark-up.
# Everything else passes unchanged.
use strict;
use warnings;

sub plain {
    my ($text) = @_;
    $text =~ s/([<>])/\\$1/g;
    $text =~ s/(?<![\w\\])([\@\\])(?=\w)/\\$1/g;
    return $text;
}

while (my $line = <>) {
    if ($line =~ m{^(\s*)//( |$)(.*)$}) {
        $line = "$1///$2" . plain($3) . "\n";
    } elsif ($line =~ m{^(.*[;,])(\s+)// (.*)$}) {
        $line = "$1$2///< " . plain($3) . "\n";
    }
    print $line;
}
